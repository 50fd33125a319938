// molverik's page on phones and tablets: taps to the emulated PC, what a tap does now, the phone's keyboard for lines, the screen kept on.
import { setTouchLayout, toMouse } from './layout.js';
import { keyBackspace, keyEnter, keyEscape } from './numbers.js';
import { $, callProgram as call, status } from './status.js';

// A tap is one finger, lifted within tapMs of touching and no more than
// tapSlop CSS pixels from where it touched; a swipe, a long press or a
// second finger chooses nothing.
const tapSlop = 10;
const tapMs = 500;

// What a tap does now (molverik_tap_hint), and what the page itself is doing.
const programHints = [
  '',
  'Napauta paikkaa kartalla · Tap the place on the map',
  'Napauta jatkaaksesi · Tap to go on',
  'Napauta valintaa · Tap a choice',
  'Kirjoita ja paina Enter · Type, then press Enter',
  'Kuuntele… · Listen…',
  'Odota… · Wait…',
];
const lineHint = 4;
const loadingHint = 'Ladataan… · Loading…';
const heldHints = {
  touch: 'Napauta jatkaaksesi · Tap to go on',
  desktop: 'Napsauta tai paina näppäintä jatkaaksesi · Click or press a key to go on',
};

// startTouch({ goOn }): the part of the page for fingers, from the start
// screen on; goOn() lets a held program go on (pause.js). The page tells it
// when a game starts and ends.
export function startTouch({ goOn }) {
  const game = $('game');
  const field = $('keyboard-field');
  const hint = $('tap-hint');
  const panel = $('tap-panel');
  const nameButton = $('name-button');
  const coarse = matchMedia('(pointer: coarse)');
  const running = () => status.state === 'running' && status.module;

  // The touch layout (a hint, the keyboard and Esc buttons, the picture at
  // the top in portrait) on a device whose pointer is a finger, or once the
  // page has been touched; a mouse and keyboard see the page as before.
  const touch = { layout: coarse.matches, gesture: null, keyboardAsked: false, wakeLock: null };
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

  // --- Fingers on the game's area, outside its buttons. The events go no
  // further (SDL would take them as a mouse), and none of the browser's
  // own gestures (scroll, zoom, a long press) follow. A gesture lasts from
  // its first finger down to its last finger up; it is a tap when it
  // stayed one short, still finger, and then it counts where it began.
  const onButton = (event) => Boolean(event.target.closest && event.target.closest('button, input'));
  const own = (event) => {
    if (onButton(event)) return false;
    event.preventDefault();
    event.stopPropagation();
    return true;
  };
  game.addEventListener('touchstart', (event) => {
    if (!own(event)) return;
    if (touch.gesture) {
      touch.gesture.tap = false;
      return;
    }
    const finger = event.changedTouches[0];
    touch.gesture = {
      id: finger.identifier, x: finger.clientX, y: finger.clientY, time: event.timeStamp,
      tap: event.touches.length === 1 && event.changedTouches.length === 1,
    };
  }, { capture: true, passive: false });
  game.addEventListener('touchmove', (event) => {
    if (!own(event) || !touch.gesture) return;
    const { gesture } = touch;
    for (const finger of event.changedTouches) {
      if (Math.hypot(finger.clientX - gesture.x, finger.clientY - gesture.y) > tapSlop) gesture.tap = false;
    }
  }, { capture: true, passive: false });
  for (const type of ['touchend', 'touchcancel']) {
    game.addEventListener(type, (event) => {
      if (!own(event) || !touch.gesture) return;
      const { gesture } = touch;
      if (type === 'touchcancel' || event.timeStamp - gesture.time > tapMs) gesture.tap = false;
      for (const finger of event.changedTouches) {
        if (Math.hypot(finger.clientX - gesture.x, finger.clientY - gesture.y) > tapSlop) gesture.tap = false;
      }
      if (event.touches.length > 0) return;
      touch.gesture = null;
      if (gesture.tap) tapAt(gesture.x, gesture.y);
    }, { capture: true, passive: false });
  }
  // iOS Safari's own pinch events: no zoom over the game.
  game.addEventListener('gesturestart', (event) => event.preventDefault());

  // Within the tap's own event, so that a keyboard opened for a line opens
  // on engines that open it only in a gesture.
  function tapAt(clientX, clientY) {
    if (status.held) {
      goOn();
      return;
    }
    if (!running()) return;
    const { x, y } = toMouse(clientX, clientY);
    const result = call('_molverik_tap_down', x, y);
    call('_molverik_tap_up');
    if (result === 3) {
      openKeyboard(false);
    } else if (result === 0) {
      // Lost: the hint says why; it stirs so that the eye finds it.
      panel.classList.remove('nudge');
      void panel.offsetWidth;
      panel.classList.add('nudge');
    }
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
    const program = running();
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
    const code = { Enter: keyEnter, Backspace: keyBackspace, Escape: keyEscape }[event.key];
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

  // Only ever called within a tap or click: WebKit on iOS opens the keyboard
  // for no other focus. asked: opened by its button, so it stays until
  // closed; otherwise it is the program's line, and closes with it.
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
  nameButton.addEventListener('click', () => openKeyboard(false));
  // The button gives up its focus at once: a touch screen would keep it
  // highlighted, and keys belong to the game.
  $('escape-button').addEventListener('click', (event) => {
    pushKey(keyEscape);
    event.currentTarget.blur();
  });

  // --- What a tap does now, beside the picture, or what the page is doing;
  // the keyboard closed when the program's line is done. Looked at ten
  // times a second: an animation frame of the page's own for it would have
  // the browser lay out and paint the page at every one, which a slow phone
  // pays for in the game's frames.
  let shown = '';
  let shownHint = -1;
  function watch() {
    const now = call('_molverik_tap_hint');
    if (now !== shownHint) {
      if (shownHint === lineHint && !touch.keyboardAsked && document.activeElement === field) field.blur();
      shownHint = now;
    }
    const loading = status.state === 'loading' || (status.state === 'running' && !status.view.frame.w);
    let text = programHints[now] || '';
    let pageNote = true;
    if (loading) {
      const { done = 0, total = 0 } = status.loading || {};
      text = total ? `${loadingHint} ${done}/${total}` : loadingHint;
    } else if (status.asking) {
      text = '';
    } else if (status.held) {
      text = touch.layout ? heldHints.touch : heldHints.desktop;
    } else {
      pageNote = false;
    }
    if (text !== shown) {
      shown = text;
      hint.textContent = text;
    }
    panel.classList.toggle('page-note', pageNote && Boolean(text));
    nameButton.hidden = pageNote || now !== lineHint || document.activeElement === field;
  }
  setInterval(watch, 100);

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
    // A start says "Loading" at once: on a fast machine the whole load can
    // be over before the next tenth of a second.
    loading: watch,
    started: keepScreenOn,
    ended() {
      touch.gesture = null;
      if (document.activeElement === field) field.blur();
      if (touch.wakeLock) touch.wakeLock.release().catch(() => {});
    },
  };
}
