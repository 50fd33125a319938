// The sound worklet of the site, run in node on a stand-in for the browser's audio thread: what it plays, how it stretches the program's rate to the context's, and what it reports missing.
// Usage: node sound_worklet_test.mjs SITE_DIR
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { createContext, runInContext } from 'node:vm';
import { fail } from './browser.mjs';

const [site] = process.argv.slice(2);
if (!site) fail('usage: node sound_worklet_test.mjs SITE_DIR');
const source = readFileSync(join(site, 'sound-worklet.js'), 'utf8');
const quantum = 128;

// The worklet in a scope of its own at an output rate, with its messages
// to the page kept; render(quanta) runs it and returns what it played.
function worklet(rate, outputRate) {
  const reports = [];
  const scope = {
    sampleRate: outputRate,
    currentFrame: 0,
    AudioWorkletProcessor: class {
      constructor() {
        this.port = { postMessage: (message) => reports.push(message), onmessage: null };
      }
    },
    registerProcessor: (name, processor) => { scope.registered = { name, processor }; },
  };
  createContext(scope);
  runInContext(source, scope);
  // Blocks arrive as the worklet's own Int16Arrays, as a message makes them.
  const Block = runInContext('Int16Array', scope);
  if (scope.registered.name !== 'molverik-sound') fail(`the worklet registers "${scope.registered.name}"`);
  const node = new scope.registered.processor({ processorOptions: { rate } });
  return {
    reports,
    send(samples) {
      node.port.onmessage({ data: Block.from(samples) });
    },
    render(quanta) {
      const played = [];
      for (let q = 0; q < quanta; ++q) {
        const left = new Float32Array(quantum);
        const right = new Float32Array(quantum);
        if (node.process([], [[left, right]]) !== true) fail('the worklet stopped');
        if (right.some((value, i) => value !== left[i])) fail('the channels differ');
        played.push(...left);
        scope.currentFrame += quantum;
      }
      return played;
    },
  };
}

const ramp = (from, count) => Array.from({ length: count }, (_, i) => from + i);
const near = (a, b) => Math.abs(a - b) < 1e-6;

// At the program's own rate each frame plays as it was mixed, across the
// blocks it came in, and the reports say how far it has played.
{
  const w = worklet(22095, 22095);
  if (w.reports.length !== 1 || w.reports[0].played !== 0) fail('no first report to start the page mixing');
  const samples = [-32768, 32767, 0, 1, -1, ...ramp(100, 1000)];
  w.send(samples.slice(0, 300));
  w.send(samples.slice(300));
  const played = w.render(8);
  for (let i = 0; i < samples.length; ++i) {
    if (played[i] !== samples[i] / 32768) fail(`frame ${i} plays ${played[i]}, not ${samples[i] / 32768}`);
  }
  if (played.slice(samples.length).some((value) => value !== 0)) fail('frames past the end are not silence');
  const report = w.reports.at(-1);
  if (w.reports.length !== 2) fail(`${w.reports.length - 1} reports in 8 quanta, not 1`);
  if (report.played !== samples.length) fail(`the report says ${report.played} frames played, not ${samples.length}`);
  if (report.missing !== 8 * quantum - samples.length) fail(`${report.missing} frames missing, not ${8 * quantum - samples.length}`);
  console.log('the same rate: every frame as mixed, across blocks; played and missing reported');
}

// Before the first block nothing counts as missing; a dry stretch counts,
// and the sound goes on where it stopped, nothing skipped.
{
  const w = worklet(22095, 22095);
  w.render(8);
  if (w.reports.at(-1).missing !== 0) fail('silence before the first block counts as missing');
  w.send(ramp(1, 200));
  const first = w.render(8);
  if (w.reports.at(-1).missing !== 8 * quantum - 200) fail(`${w.reports.at(-1).missing} missing after a short block`);
  if (w.reports.at(-1).longestDry !== 8 * quantum - 200) fail(`the longest dry stretch is ${w.reports.at(-1).longestDry}`);
  w.send(ramp(201, 4000));
  const second = w.render(8);
  if (first[199] !== 200 / 32768 || second[0] !== 201 / 32768) fail('the sound does not go on where it stopped');
  // The stretch, reported so far while it ran, is reported whole as it ends.
  const report = w.reports.at(-1);
  if (report.longestDry !== 8 * quantum - 200) fail(`the stretch that ended is reported as ${report.longestDry}`);
  if (report.missing !== 8 * quantum - 200) fail(`${report.missing} missing after the stretch`);
  w.render(8);
  if (w.reports.at(-1).longestDry !== 0) fail(`a report without a dry frame says ${w.reports.at(-1).longestDry}`);
  if (report.longestGap !== 8 * quantum) fail(`the gap between the blocks is ${report.longestGap}, not ${8 * quantum}`);
  console.log('a dry stretch: counted from the first block on, and the sound goes on where it stopped');
}

// To another rate: a straight line stays a straight line, stretched by the
// ratio of the rates, and the program's frames are used up at its own rate.
for (const outputRate of [44100, 48000]) {
  const w = worklet(22095, outputRate);
  w.send(ramp(0, 4096));
  const played = w.render(16);
  const step = 22095 / outputRate;
  for (let i = 0; i < played.length; ++i) {
    if (!near(played[i], i * step / 32768)) fail(`at ${outputRate} Hz output frame ${i} is ${played[i] * 32768}, not ${i * step}`);
  }
  const expected = Math.floor(16 * quantum * step);
  if (w.reports.at(-1).played !== expected) fail(`at ${outputRate} Hz ${w.reports.at(-1).played} frames used, not ${expected}`);
  if (w.reports.at(-1).missing !== 0) fail(`at ${outputRate} Hz frames are missing`);
  console.log(`to ${outputRate} Hz: interpolated, ${expected} program frames in ${16 * quantum} output frames`);
}

// A page that sends far more than the worklet holds (4 s, rounded up to a
// power of two) loses the oldest frames, never the newest.
{
  const w = worklet(8000, 8000);
  const sample = (i) => (i % 65536) - 32768;
  const sent = Array.from({ length: 40000 }, (_, i) => sample(i));
  for (let i = 0; i < sent.length; i += 4000) w.send(sent.slice(i, i + 4000));
  const played = w.render(1);
  const first = sent.length - 32768;
  if (played[0] !== sample(first) / 32768 || played[quantum - 1] !== sample(first + quantum - 1) / 32768) {
    fail(`too much sent: it plays from ${played[0] * 32768 + 32768}, not from frame ${first}`);
  }
  console.log(`too much sent: the newest 32768 frames kept, from frame ${first} on`);
}
