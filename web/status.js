// What the page is doing, shared by its modules: the tests read it as window.molverikPage.

export const status = {
  state: 'start',        // 'start', 'loading', 'running'
  runs: 0,               // games started since the page loaded
  exitStatus: null,      // the program's exit status of the last run
  module: null,
  audioContext: null,
  loading: null,         // while a game loads: { done, total } files read, total 0 once the program is on its way
  held: false,           // the program held by the page (pause.js) until the player goes on
  asking: false,         // the page asks whether to leave the game (pause.js)
};
window.molverikPage = status;

export const $ = (id) => document.getElementById(id);

// A call into the running program; one that is not running, or has just
// ended, answers 0.
export function callProgram(name, ...args) {
  const program = status.state === 'running' ? status.module : null;
  if (!program || !program[name]) return 0;
  try {
    return program[name](...args);
  } catch {
    return 0;
  }
}
