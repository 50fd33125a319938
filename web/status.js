// What the page is doing, shared by its modules: the tests read it as window.molverikPage.

export const status = {
  state: 'start',        // 'start', 'loading', 'running'
  runs: 0,               // games started since the page loaded
  exitStatus: null,      // the program's exit status of the last run
  module: null,
  audioContext: null,
};
window.molverikPage = status;

export const $ = (id) => document.getElementById(id);
