// The game's sound in the page: an AudioContext at the device rate the game asks for, a word when the browser keeps it silent, and its resumption.
import { $, status } from './status.js';

// The device rate the game asks for: the PC timer clock over the whole
// divisor of its default 22000 Hz, as the program's own audio start does.
const timerClock = 1193182;
const deviceRate = Math.floor(timerClock / Math.floor(timerClock / 22000));

// At the game's own rate, so that nothing resamples its sound; a browser
// that cannot make that rate gets its own, and SDL converts.
export function makeAudioContext() {
  try {
    return new AudioContext({ sampleRate: deviceRate });
  } catch (error) {
    console.warn('molverik: no audio context at ' + deviceRate + ' Hz:', error);
    return new AudioContext();
  }
}

// SDL may have closed the context already when the program ends.
export function closeAudio(audioContext) {
  if (audioContext.state !== 'closed') audioContext.close().catch(() => {});
}

// A browser that gives the page no sound device keeps the audio context
// suspended: the game plays on, and the page says that it is silent.
export function watchSound(audioContext) {
  const note = $('sound-note');
  note.hidden = true;
  let waited = false;
  const check = () => {
    note.hidden = !waited || status.audioContext !== audioContext || audioContext.state !== 'suspended';
  };
  audioContext.addEventListener('statechange', check);
  setTimeout(() => {
    waited = true;
    check();
  }, 3000);
}

// Browsers hold sound back after the tab was away, until a touch or key.
function resumeSound() {
  const context = status.audioContext;
  if (context && context.state !== 'running' && context.state !== 'closed') context.resume().catch(() => {});
}
export function resumeOnInput() {
  for (const type of ['touchstart', 'touchend', 'keydown', 'mousedown']) window.addEventListener(type, resumeSound, true);
}
