// ESLint on the page's modules (web/) and the browser tests (tests/web/),
// run by tools/lint.sh from the repository's root: every finding fails it.
// The checks are the ones that catch faults (names never defined or never
// used, promises whose failure nobody hears, a loop that cannot end), each
// file with the names its own surroundings give it.
import js from '@eslint/js';
import promise from 'eslint-plugin-promise';
import globals from 'globals';

// picture.js runs on the page and in the picture worker: it may use only
// what both of them have.
const pageAndWorker = Object.fromEntries(
  Object.entries(globals.browser).filter(([name]) => name in globals.worker));

// sw.js is a template: tools/web-offline.sh writes the site's file list
// where @FILES@ stands, on the same line, so the lines stay as they are.
const serviceWorkerTemplate = {
  meta: { name: 'molverik-service-worker-template' },
  preprocess: (text) => [text.replace('@FILES@', '[]')],
  postprocess: ([messages]) => messages,
};

export default [
  { ignores: ['**/node_modules/'] },
  js.configs.recommended,
  promise.configs['flat/recommended'],
  {
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    rules: {
      'array-callback-return': 'error',
      'no-constructor-return': 'error',
      'no-self-compare': 'error',
      'no-template-curly-in-string': 'error',
      'no-unmodified-loop-condition': 'error',
      'no-unreachable-loop': 'error',
      // A promise whose failure nobody hears. A chain's last callback
      // need not return: nothing reads what it gives.
      'promise/catch-or-return': ['error', { allowFinally: true }],
      'promise/always-return': ['error', { ignoreLastCallback: true }],
      // A lock's promise settles by its release: named so, it is still
      // the first parameter, which is what this checks.
      'promise/param-names': ['error', { resolvePattern: '^_?(resolve|release)$' }],
      // A promise handled inside a callback is sometimes the point: its
      // failure is treated apart from the outer one's.
      'promise/no-nesting': 'off',
    },
  },
  {
    files: ['web/*.js'],
    ignores: ['web/picture.js', 'web/picture-worker.js', 'web/sound-worklet.js', 'web/sw.js'],
    languageOptions: { sourceType: 'module', globals: globals.browser },
  },
  {
    files: ['web/picture.js'],
    languageOptions: { sourceType: 'module', globals: pageAndWorker },
  },
  {
    files: ['web/picture-worker.js'],
    languageOptions: { sourceType: 'module', globals: globals.worker },
  },
  {
    files: ['web/sound-worklet.js'],
    languageOptions: { sourceType: 'module', globals: globals.audioWorklet },
  },
  {
    files: ['web/sw.js'],
    processor: serviceWorkerTemplate,
    languageOptions: { sourceType: 'script', globals: globals.serviceworker },
    rules: { 'no-implicit-globals': 'error' },
  },
  {
    // Node runs the tests; the functions they hand to page.evaluate run in
    // the browser, with the page's names.
    files: ['tests/web/**/*.mjs'],
    languageOptions: { sourceType: 'module', globals: { ...globals.node, ...globals.browser } },
  },
];
