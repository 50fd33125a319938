// Play without a network: the service worker that keeps the site, and a new version's take-over at the next start.
import { $, status } from './status.js';

// A version installed during an earlier visit takes over at this start,
// before any game runs, and the page loads again whole from it; one
// installed during this visit is announced and waits for the next start.
// A take-over during a game loads the page again once the game ends
// (status.reloadAfterGame).
export function keepOffline() {
  let reloadAfterGame = false;
  status.reloadAfterGame = () => reloadAfterGame;
  if (!('serviceWorker' in navigator && window.isSecureContext)) return;
  let reloading = false;
  // The first worker of a first visit takes the page over too; only a
  // change from one version to another asks for the page anew.
  let controlled = Boolean(navigator.serviceWorker.controller);
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (!controlled) {
      controlled = true;
      return;
    }
    if (reloading) return;
    if (status.state === 'start') {
      reloading = true;
      window.location.reload();
    } else {
      reloadAfterGame = true;
    }
  });
  navigator.serviceWorker.register('sw.js').then((registration) => {
    // Versions installed during this visit wait for the next one and are
    // announced; a version found waiting that this visit did not install
    // was installed by an earlier one, and takes over now. The
    // registration may learn of its waiting worker a moment after it is
    // handed over, so it is looked at again.
    const installedNow = new Set();
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      if (!worker) return;
      installedNow.add(worker);
      worker.addEventListener('statechange', consider);
    });
    status.takeOverAsked = 0;
    let asking = null;
    function consider() {
      const waiting = registration.waiting;
      if (!waiting || !navigator.serviceWorker.controller) return;
      if (installedNow.has(waiting)) {
        $('update-note').hidden = false;
      } else if (status.state === 'start' && asking !== waiting) {
        asking = waiting;
        ask(waiting, 500);
      }
    }
    // Asked again for as long as it waits and the page is at its start, each
    // time a little later: a worker woken only to take a message may be
    // stopped before it acts on it, and on a loaded machine its start alone
    // can take seconds. A fixed number of tries gave up on such a machine,
    // and the old version stayed.
    function ask(waiting, delay) {
      if (registration.waiting !== waiting || status.state !== 'start') {
        asking = null;
        return;
      }
      status.takeOverAsked += 1;
      waiting.postMessage('take-over');
      setTimeout(() => ask(waiting, Math.min(delay * 2, 4000)), delay);
    }
    consider();
    for (const ms of [300, 1500]) setTimeout(consider, ms);
  }).catch((error) => console.warn('molverik: no offline play:', error.message));
}
