// The settings the program keeps in this browser (src/web/settings_web.cpp), and the start screen's controls of the sound's levels.
import { $ } from './status.js';

// The same "key = value" text as the desktop's settings file, so that the
// program reads what the controls wrote and the other way round.
const storageKey = 'molverik-settings';
const levelKeys = { music: 'music-level', speech: 'speech-level', mute: 'mute' };

function readText() {
  try {
    return window.localStorage.getItem(storageKey);
  } catch {
    // A page whose storage is refused (private windows, a blocked site) plays
    // with the defaults.
    return null;
  }
}

// The value of `key` in the text, or undefined.
function valueOf(text, key) {
  for (const line of (text || '').split('\n')) {
    const match = /^\s*([a-z_]+)\s*=\s*(.*?)\s*$/.exec(line);
    if (match && match[1] === key) return match[2];
  }
  return undefined;
}

// The text with `key` set to `value`: its line changed where it has one,
// else added, so that lines the page does not know stay as they were.
function withValue(text, key, value) {
  const lines = (text || '').split('\n');
  let found = false;
  const changed = lines.map((line) => {
    const match = /^\s*([a-z_]+)\s*=/.exec(line);
    if (!match || match[1] !== key) return line;
    found = true;
    return key + ' = ' + value;
  });
  if (!found) {
    if (changed.length && changed[changed.length - 1] === '') changed.pop();
    changed.push(key + ' = ' + value, '');
  }
  return changed.join('\n');
}

function showLevels() {
  const text = readText();
  const level = (key) => {
    const value = Number(valueOf(text, key));
    return Number.isInteger(value) && value >= 0 && value <= 100 ? value : 100;
  };
  $(levelKeys.music).value = String(level('music'));
  $(levelKeys.speech).value = String(level('speech'));
  $(levelKeys.mute).checked = ['yes', 'on', 'true', '1'].includes(valueOf(text, 'mute'));
}

function keep(key, value) {
  try {
    window.localStorage.setItem(storageKey, withValue(readText(), key, value));
  } catch (error) {
    console.warn('molverik: the browser would not keep the settings:', error.message);
  }
}

// The controls show what is kept (the program may have changed it with
// F6 to F10 during the last game) whenever the start screen shows.
export function startLevels() {
  for (const key of ['music', 'speech']) {
    $(levelKeys[key]).addEventListener('change', (event) => keep(key, event.target.value));
  }
  $(levelKeys.mute).addEventListener('change', (event) => keep('mute', event.target.checked ? 'yes' : 'no'));
  return { shown: showLevels };
}
