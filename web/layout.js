// The game's picture on the page: the frame enlarged into a centred 4:3 box laid out in device pixels, the mouse's place in it, and fullscreen.
import { $, status } from './status.js';

// The frame the program shows, at its own size, is put into a small canvas;
// the canvas on the screen holds it enlarged by whole multiples without
// smoothing, and the browser shrinks that smoothly into the centred 4:3 box,
// as the desktop's two passes do. The box is laid out in device pixels, so
// that it is sharp at any pixel ratio and zoom.
const view = {
  canvas: null,          // the canvas on the screen, SDL's too (its mouse)
  frame: document.createElement('canvas'),
  area: { w: 0, h: 0 },  // the game's area in device pixels
  box: { x: 0, y: 0, w: 0, h: 0 },
  shown: 0,              // frames put on the screen, for the tests
};
status.view = view;

// The touch layout (touch.js) keeps room for its hint and buttons.
let touchLayout = false;

// CSS pixels beside the picture in the touch layout's landscape: the hint
// on the left, the buttons on the right, the picture in the middle.
const sideRoom = 130;

// The largest centred 4:3 rectangle, in whole pixels, as the desktop's.
function letterbox(w, h) {
  if (w * 3 > h * 4) {
    const bw = Math.floor(h * 4 / 3);
    return { x: Math.floor((w - bw) / 2), y: 0, w: bw, h };
  }
  const bh = Math.floor(w * 3 / 4);
  return { x: 0, y: Math.floor((h - bh) / 2), w, h: bh };
}

// A point of the page, in CSS pixels, as a position of the mouse driver
// (x 0..639, y 0..199) through the box the picture fills.
export function toMouse(clientX, clientY) {
  const rect = view.canvas.getBoundingClientRect();
  const clamp = (value, top) => Math.min(top, Math.max(0, Math.floor(value)));
  return {
    x: clamp((clientX - rect.left) / rect.width * 640, 639),
    y: clamp((clientY - rect.top) / rect.height * 200, 199),
  };
}

// The smallest whole multiple of the frame that covers the box, each axis alone.
const multiple = (size, box) => size * Math.max(1, Math.ceil(box / size));

function drawView() {
  const { canvas, frame, box } = view;
  if (!canvas || !frame.width || box.w <= 0 || box.h <= 0) return;
  const w = multiple(frame.width, box.w);
  const h = multiple(frame.height, box.h);
  if (canvas.width !== w || canvas.height !== h) {
    canvas.width = w;
    canvas.height = h;
  }
  const context = canvas.getContext('2d');
  context.imageSmoothingEnabled = false;
  context.drawImage(frame, 0, 0, w, h);
  view.shown += 1;
}

export function layoutView() {
  const { canvas, area } = view;
  if (!canvas) return;
  const ratio = window.devicePixelRatio || 1;
  view.box = letterbox(area.w, area.h);
  if (touchLayout) {
    if (area.h > area.w) {
      // Portrait: the picture at the top, the room below it for the hint
      // and the buttons.
      view.box.y = 0;
    } else if (area.w - view.box.w < 2 * sideRoom * ratio) {
      // Landscape without bars wide enough: the hint and the buttons get their own.
      const room = Math.round(sideRoom * ratio);
      view.box = letterbox(area.w - 2 * room, area.h);
      view.box.x += room;
    }
  }
  const gameStyle = $('game').style;
  gameStyle.setProperty('--picture-bottom', (view.box.y + view.box.h) / ratio + 'px');
  gameStyle.setProperty('--picture-left', view.box.x / ratio + 'px');
  const { x, y, w, h } = view.box;
  Object.assign(canvas.style, {
    left: x / ratio + 'px', top: y / ratio + 'px', width: w / ratio + 'px', height: h / ratio + 'px',
  });
  drawView();
}

export function setTouchLayout(on) {
  touchLayout = on;
  layoutView();
}

// The game's area follows the window, fullscreen or not, zoom and pixel
// ratio: its CSS size times the ratio. (The device-pixel sizes that some
// browsers report to a ResizeObserver are left alone: Chromium's emulated
// ratios do not reach them.)
function areaFromCss() {
  const ratio = window.devicePixelRatio || 1;
  const rect = $('area').getBoundingClientRect();
  view.area = { w: Math.round(rect.width * ratio), h: Math.round(rect.height * ratio) };
  layoutView();
}

function watchRatio() {
  const query = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
  query.addEventListener('change', () => {
    areaFromCss();
    watchRatio();
  }, { once: true });
}

export function startView() {
  new ResizeObserver(areaFromCss).observe($('area'));
  watchRatio();
}

// A new canvas for a run of the program, the last run's gone, with no frame yet.
export function newCanvas() {
  const old = $('canvas');
  if (old) old.remove();
  const canvas = document.createElement('canvas');
  canvas.id = 'canvas';
  canvas.tabIndex = -1;
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  $('area').append(canvas);
  view.canvas = canvas;
  view.frame.width = 0;
  return canvas;
}

export function showFrame(pixels, width, height) {
  const { frame } = view;
  if (frame.width !== width || frame.height !== height) {
    frame.width = width;
    frame.height = height;
  }
  frame.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
  drawView();
}

// --- Fullscreen: the game's area, never the canvas, so that the box is
// laid out again whether the browser grants it, refuses it or ends it.
const fullscreenElement = () => document.fullscreenElement || document.webkitFullscreenElement || null;
const canFullscreen = () => Boolean(document.fullscreenEnabled || document.webkitFullscreenEnabled);
function toggleFullscreen() {
  const game = $('game');
  try {
    if (fullscreenElement()) {
      const exit = document.exitFullscreen ? document.exitFullscreen() : document.webkitExitFullscreen();
      if (exit) exit.catch(() => {});
    } else if (game.requestFullscreen) {
      // A phone held sideways stays so in fullscreen.
      const landscape = screen.orientation && screen.orientation.type.startsWith('landscape');
      game.requestFullscreen({ navigationUI: 'hide' }).then(() => {
        if (landscape && screen.orientation.lock) return screen.orientation.lock('landscape').catch(() => {});
        return undefined;
      }).catch((error) => console.warn('molverik: no fullscreen:', error.message));
    } else if (game.webkitRequestFullscreen) {
      game.webkitRequestFullscreen();
    }
  } catch (error) {
    console.warn('molverik: no fullscreen:', error.message);
  }
  if (view.canvas) view.canvas.focus();
}

// The button, where the browser has the API, and F11 and Alt+Enter, taken
// before the program sees them: a browser grants fullscreen only within the
// key's own event.
export function startFullscreen() {
  $('fullscreen').hidden = !canFullscreen();
  $('fullscreen').addEventListener('click', toggleFullscreen);
  window.addEventListener('keydown', (event) => {
    if (status.state !== 'running') return;
    if (event.key === 'F11' || (event.key === 'Enter' && event.altKey)) {
      event.preventDefault();
      event.stopPropagation();
      if (!event.repeat && canFullscreen()) toggleFullscreen();
    }
  }, true);
}
