// molverik's page on phones and tablets: taps to the emulated PC, the phone's keyboard for lines, the screen kept on.
import { setTouchLayout, toMouse } from './layout.js';
import { $, status } from './status.js';

// startTouch(): the part of the page for fingers, from the start screen on;
// the page tells it when a game starts and ends.
export function startTouch() {
  const game = $('game');
  const field = $('keyboard-field');
  const hint = $('tap-hint');
  const coarse = matchMedia('(pointer: coarse)');
  const module = () => (status.state === 'running' ? status.module : null);
  // A call into the program; one that has just ended answers nothing.
  function call(name, ...args) {
    const program = module();
    if (!program || !program[name]) return 0;
    try {
      return program[name](...args);
    } catch (error) {
      return 0;
    }
  }

  // The touch layout (a hint, the keyboard and Esc buttons, the picture at
  // the top in portrait) on a device whose pointer is a finger, or once the
  // page has been touched; a mouse and keyboard see the page as before.
  const touch = { layout: coarse.matches, finger: null, keyboardAsked: false, wakeLock: null };
  function setLayout(on) {
    if (touch.layout === on) return;
    touch.layout = on;
    document.body.classList.toggle('touch', on);
    setTouchLayout(on);
  }
  document.body.classList.toggle('touch', touch.layout);
  setTouchLayout(touch.layout);
  coarse.addEventListener('change', () => setLayout(coarse.matches));
  window.addEventListener('touchstart', () => setLayout(true), { capture: true, passive: true });

  // --- Taps: the first finger on the game's area, outside its buttons. The
  // events go no further (SDL would take them as a mouse), and none of the
  // browser's own gestures (scroll, zoom, a long press) follow.
  const onButton = (event) => Boolean(event.target.closest && event.target.closest('button, input'));
  game.addEventListener('touchstart', (event) => {
    if (onButton(event)) return;
    event.preventDefault();
    event.stopPropagation();
    if (!module() || touch.finger !== null) return;
    const finger = event.changedTouches[0];
    touch.finger = finger.identifier;
    const { x, y } = toMouse(finger.clientX, finger.clientY);
    if (call('_molverik_tap_down', x, y) === 3) openKeyboard(false);
  }, { capture: true, passive: false });
  const fingerOf = (event) => [...event.changedTouches].find((t) => t.identifier === touch.finger);
  game.addEventListener('touchmove', (event) => {
    if (onButton(event)) return;
    event.preventDefault();
    event.stopPropagation();
    const finger = fingerOf(event);
    if (!finger || !module()) return;
    const { x, y } = toMouse(finger.clientX, finger.clientY);
    call('_molverik_tap_move', x, y);
  }, { capture: true, passive: false });
  for (const type of ['touchend', 'touchcancel']) {
    game.addEventListener(type, (event) => {
      if (onButton(event)) return;
      event.preventDefault();
      event.stopPropagation();
      if (!fingerOf(event)) return;
      touch.finger = null;
      call('_molverik_tap_up');
    }, { capture: true, passive: false });
  }

  // --- The phone's keyboard: an off-screen text field. Phones send letters
  // as input events (their keydown says 229 and no keypress follows); they
  // become the program's text input, as a keyboard's do. Enter (the
  // keyboard's Go or Done), Backspace and Esc are keys. Nothing typed here
  // reaches SDL's own keyboard handling.
  const pushKey = (code) => call('_molverik_push_key', code);
  function takeText() {
    const text = field.value;
    field.value = '';
    const program = module();
    if (!text || !program) return;
    // Into the program's memory by hand: ccall would hold the runtime open
    // while the program sleeps.
    const bytes = new TextEncoder().encode(text);
    const at = call('_malloc', bytes.length + 1);
    if (!at) return;
    program.HEAPU8.set(bytes, at);
    program.HEAPU8[at + bytes.length] = 0;
    call('_molverik_type_text', at);
    call('_free', at);
  }
  for (const type of ['keypress', 'keyup']) field.addEventListener(type, (event) => event.stopPropagation());
  field.addEventListener('keydown', (event) => {
    event.stopPropagation();
    const code = { Enter: 13, Backspace: 8, Escape: 27 }[event.key];
    if (code && !event.isComposing) {
      event.preventDefault();
      takeText();
      pushKey(code);
    }
  });
  field.addEventListener('input', (event) => {
    if (!event.isComposing) takeText();
  });
  field.addEventListener('compositionend', takeText);
  field.addEventListener('blur', () => { touch.keyboardAsked = false; });

  // asked: opened by its button, so it stays until closed; otherwise it
  // is the program's line, and closes with it.
  function openKeyboard(asked) {
    touch.keyboardAsked = asked;
    field.focus({ preventScroll: true });
  }
  $('keyboard-button').addEventListener('click', () => {
    if (document.activeElement === field) {
      field.blur();
    } else {
      openKeyboard(true);
    }
  });
  $('escape-button').addEventListener('click', () => pushKey(27));

  // --- What a tap does now, under the picture; the keyboard opened while
  // the program reads a line and closed when the line is done. Looked at ten
  // times a second: an animation frame of the page's own for it would have
  // the browser lay out and paint the page at every one, which a slow phone
  // pays for in the game's frames.
  const hints = [
    '',
    'Napauta paikkaa kartalla · Tap the place on the map',
    'Napauta jatkaaksesi · Tap to go on',
    'Napauta valintaa · Tap a choice',
    'Kirjoita ja paina Enter · Type, then press Enter',
  ];
  let shownHint = -1;
  setInterval(function watch() {
    const now = call('_molverik_tap_hint');
    if (now !== shownHint) {
      if (touch.layout && now === 4 && document.activeElement !== field) openKeyboard(false);
      if (shownHint === 4 && !touch.keyboardAsked && document.activeElement === field) field.blur();
      shownHint = now;
      hint.textContent = hints[now] || '';
    }
  }, 100);

  // --- The screen stays on while a game runs and the page is in sight.
  async function keepScreenOn() {
    if (!navigator.wakeLock || document.hidden || status.state !== 'running' || touch.wakeLock) return;
    try {
      touch.wakeLock = await navigator.wakeLock.request('screen');
      touch.wakeLock.addEventListener('release', () => { touch.wakeLock = null; });
    } catch (error) {
      console.warn('molverik: the screen may go dark:', error.message);
    }
  }
  document.addEventListener('visibilitychange', keepScreenOn);

  return {
    started: keepScreenOn,
    ended() {
      touch.finger = null;
      if (document.activeElement === field) field.blur();
      if (touch.wakeLock) touch.wakeLock.release().catch(() => {});
    },
  };
}
