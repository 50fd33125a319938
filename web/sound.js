// The game's sound in the page: an AudioContext at the device rate the game asks for, the worklet that plays what the program mixes ahead, a word when the browser keeps it silent, and its resumption.
import { defaultRate, timerClock } from './numbers.js';
import { $, status } from './status.js';

// The device rate the game asks for: the PC timer clock over the whole
// divisor of its default 22000 Hz, as the program's own audio start does.
const deviceRate = Math.floor(timerClock / Math.floor(timerClock / defaultRate));

// How far ahead of what plays the program's sound is mixed: longer than the
// page's longest stall on a slow phone, which the worklet then rides out,
// and short enough that a sound still starts with what the game shows.
const aheadSeconds = 0.25;
// Frames mixed at one call (the program hands over at most 4096), and the
// fewest worth a message to the worklet.
const blockFrames = 2048;
const leastFrames = 1024;

// At the game's own rate, so that nothing resamples its sound; a browser
// that cannot make that rate gets its own, and the worklet stretches the
// sound to it.
function makeAudioContext() {
  try {
    return new AudioContext({ sampleRate: deviceRate });
  } catch (error) {
    console.warn('molverik: no audio context at ' + deviceRate + ' Hz:', error);
    return new AudioContext();
  }
}

// The program's sound device (src/sound/audio_device_web.cpp) for one run:
// the worklet on the browser's audio thread, and the program asked for the
// frames that keep it filled whenever the worklet says how far it has played.
// The worklet's code is loaded with the context, in the click that starts
// the game; a browser without AudioWorklet, or that cannot load it, plays
// nothing, and the page says so.
class SoundDevice {
  constructor(audioContext) {
    this.context = audioContext;
    this.node = null;
    this.failed = !audioContext.audioWorklet;
    this.loaded = this.failed ? Promise.resolve(false)
      : audioContext.audioWorklet.addModule('sound-worklet.js').then(() => true, (error) => {
        console.warn('molverik: no sound worklet:', error.message || error);
        this.failed = true;
        return false;
      });
    this.onFailed = () => {};
    this.paused = false;
    // Program frames sent and played; output frames missing, and the longest
    // dry stretch and gap between deliveries since the last look.
    this.sent = 0;
    this.played = 0;
    this.missing = 0;
    this.longestDry = 0;
    this.longestGap = 0;
  }

  // The program opens its device at `rate`: 1 where a worklet can be had.
  open(program, rate) {
    if (this.failed) return 0;
    this.close();
    const opening = { program, rate };
    this.opening = opening;
    this.loaded.then((ok) => {
      if (!ok) {
        this.onFailed();
        return;
      }
      if (this.opening !== opening || this.context.state === 'closed') return;
      const node = new AudioWorkletNode(this.context, 'molverik-sound', {
        numberOfInputs: 0, outputChannelCount: [1], processorOptions: { rate },
      });
      node.port.onmessage = ({ data }) => this.heard(node, data);
      node.connect(this.context.destination);
      this.node = node;
      this.sent = 0;
    }).catch((error) => {
      // A worklet loaded whose node cannot be made plays nothing either.
      console.warn('molverik: no sound worklet node:', error.message || error);
      this.failed = true;
      this.onFailed();
    });
    return 1;
  }

  close() {
    this.opening = null;
    if (!this.node) return;
    this.node.port.onmessage = null;
    this.node.disconnect();
    this.node = null;
  }

  // A report from the worklet: the program mixes what brings the queue back
  // to its depth. The program may have ended in between.
  heard(node, report) {
    if (node !== this.node) return;
    this.played = report.played;
    this.missing = report.missing;
    this.longestDry = Math.max(this.longestDry, report.longestDry);
    this.longestGap = Math.max(this.longestGap, report.longestGap);
    const { program, rate } = this.opening;
    let wanted = Math.round(rate * aheadSeconds) - (this.sent - this.played);
    if (wanted < leastFrames) return;
    while (wanted > 0 && status.module === program && program._molverik_mix_sound) {
      const count = Math.min(wanted, blockFrames);
      const at = program._molverik_mix_sound(count);
      if (!at) return;
      const block = program.HEAP16.slice(at >> 1, (at >> 1) + count);
      node.port.postMessage(block, [block.buffer]);
      this.sent += count;
      wanted -= count;
    }
  }

  // For the page while out of sight, and for the tests: the sound stops
  // where it is and goes on from there.
  pause() {
    this.paused = true;
    if (this.context.state === 'running') this.context.suspend().catch(() => {});
  }

  resume() {
    this.paused = false;
    if (this.context.state !== 'running' && this.context.state !== 'closed') this.context.resume().catch(() => {});
  }

  // What the worklet reported: output frames without sound, and the longest
  // dry stretch and gap between deliveries since the last resetLongest.
  counts() {
    const rate = this.context.sampleRate;
    return {
      outputRate: rate,
      sent: this.sent,
      played: this.played,
      missing: this.missing,
      longestDryMs: this.longestDry / rate * 1000,
      longestGapMs: this.longestGap / rate * 1000,
    };
  }

  resetLongest() {
    this.longestDry = 0;
    this.longestGap = 0;
  }

  end() {
    this.close();
    if (this.context.state !== 'closed') this.context.close().catch(() => {});
  }
}

// A browser that gives the page no sound device keeps the audio context
// suspended; one without AudioWorklet has nothing to play the sound with.
// Either way the game plays on, and the page says that it is silent.
function watchSound(sound) {
  const { context } = sound;
  const note = $('sound-note');
  note.hidden = true;
  let waited = false;
  const check = () => {
    // Held with the program (pause.js), it is quiet on purpose.
    const silent = sound.failed || (context.state === 'suspended' && !sound.paused);
    note.hidden = !waited || !silent || status.sound !== sound;
  };
  context.addEventListener('statechange', check);
  sound.onFailed = check;
  // eslint-disable-next-line promise/catch-or-return -- loaded never fails: a worklet that does not load is a false
  sound.loaded.then(check);
  setTimeout(() => {
    waited = true;
    check();
  }, 3000);
}

// The sound of a new run, made within the click that starts it.
export function startSound() {
  const sound = new SoundDevice(makeAudioContext());
  status.audioContext = sound.context;
  status.sound = sound;
  watchSound(sound);
  return sound;
}

// Browsers hold sound back after the tab was away, until a touch or key.
function resumeSound() {
  if (status.sound) status.sound.resume();
}
export function resumeOnInput() {
  for (const type of ['touchstart', 'touchend', 'keydown', 'mousedown']) window.addEventListener(type, resumeSound, true);
}
