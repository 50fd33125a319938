// What the page says in its own words: the start screen's message in place of the desktop's message box, the word on a score the browser would not store, and on a set whose spoken lines are not all there.
import { $ } from './status.js';

export function showMessage(text, missing) {
  $('message-text').textContent = text;
  $('message-missing').textContent = missing && missing.length
    ? 'Puuttuu · Missing: ' + missing.join(', ') : '';
  $('message').hidden = !text;
}

// A table the browser would not store stays in this visit's memory, and
// the page says so until a later save or start stores it (saved.js calls
// this). In the game, the word goes over the picture until the player's
// next key or tap, which leaves the table.
export function saveFailed(failing) {
  $('save-note').hidden = !failing;
  $('save-note-game').textContent = $('save-note').textContent;
  $('save-note-game').hidden = !failing || $('game').hidden;
}

// Over the game from its start until the player's first key or tap.
export function showFilesNote(text) {
  $('files-note').textContent = text;
  $('files-note').hidden = !text;
}

export function startSaveNote() {
  for (const type of ['keydown', 'pointerdown']) {
    window.addEventListener(type, () => {
      $('save-note-game').hidden = true;
      $('files-note').hidden = true;
    }, true);
  }
}
