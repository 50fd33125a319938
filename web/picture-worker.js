// The game's picture drawn off the page's thread: the page's canvas, handed over as an OffscreenCanvas, and the changed parts of each frame sent to it.
//
// Messages: { canvas } once, first; { size: { w, h } } when the canvas'
// own size changes; { frame } with the rectangle of a frame that changed
// (Picture.put's arguments). What arrived is drawn once per animation frame
// of the worker where it has them, so a worker that falls behind draws the
// latest picture, not each one in turn.
import { Picture } from './picture.js';

let picture = null;
let drawing = false;

function draw() {
  drawing = false;
  picture.draw();
}

function drawSoon() {
  if (drawing) return;
  if (typeof self.requestAnimationFrame === 'function') {
    drawing = true;
    self.requestAnimationFrame(draw);
  } else {
    picture.draw();
  }
}

self.onmessage = ({ data }) => {
  if (data.canvas) {
    picture = new Picture(data.canvas);
    // The page learns that this worker can draw: a browser whose workers
    // have no 2D OffscreenCanvas is told so, and the page draws itself.
    self.postMessage({ ready: Boolean(picture.context) });
    return;
  }
  if (!picture) return;
  if (data.size) picture.resize(data.size.w, data.size.h);
  if (data.frame) {
    const { pixels, width, height, x, y, w, h } = data.frame;
    picture.put(pixels, width, height, x, y, w, h);
  }
  drawSoon();
};
