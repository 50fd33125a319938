// molverik's page when the player steps away: out of sight the emulated PC is held (its clock, music and voices stop) and goes on at the next tap, key or click; Back during a game asks before it leaves the game.
import { $, callProgram, status } from './status.js';

const gameEntry = { molverik: 'game' };
const inGameEntry = () => Boolean(history.state && history.state.molverik === gameEntry.molverik);

// startPause(): the page's part, from the start screen on. Returns goOn,
// for the tap that goes on (touch.js), and what the page tells it: a game
// is loading, its program runs, it has ended.
export function startPause() {
  const ask = $('leave-ask');
  // A history.back() of the page's own, whose popstate is no Back.
  let ownBack = false;

  function hold() {
    if (status.state !== 'running') return;
    callProgram('_molverik_hold', 1);
    status.held = true;
  }
  function release() {
    status.held = false;
    callProgram('_molverik_hold', 0);
  }

  // Out of sight the program makes no frame and is held; in sight again it
  // shows where it stopped and waits for the player.
  document.addEventListener('visibilitychange', () => {
    callProgram('_molverik_page_hidden', document.hidden ? 1 : 0);
    if (document.hidden) hold();
  });

  // The player's next tap (touch.js), key or click goes on, and does
  // nothing else: a key or click meant for the game would land on a game
  // the player has not seen yet.
  function goOn() {
    if (!status.held || status.asking || document.hidden) return false;
    release();
    return true;
  }
  const swallow = (event) => {
    event.preventDefault();
    event.stopPropagation();
  };
  for (const type of ['keydown', 'mousedown']) {
    window.addEventListener(type, (event) => {
      if (status.asking) {
        // The question's buttons take keys and clicks; the game none.
        if (type === 'keydown' && event.key === 'Escape') {
          swallow(event);
          keepPlaying();
        } else {
          event.stopPropagation();
        }
      } else if (type === 'keydown' || !(event.target.closest && event.target.closest('#touch-bar'))) {
        // (A click on the buttons beside the picture goes on below.)
        if (goOn()) swallow(event);
      }
    }, true);
  }
  // The buttons beside the picture go on too, and only that.
  $('touch-bar').addEventListener('click', (event) => {
    if (goOn()) swallow(event);
  }, true);

  // --- Back: the entry pushed when a game starts keeps the player on the
  // site. Back pops it; the page pushes it again, holds the game and asks.
  function keepPlaying() {
    ask.hidden = true;
    status.asking = false;
    release();
    $('canvas')?.focus();
  }
  function leave() {
    ask.hidden = true;
    status.asking = false;
    status.held = false;
    // As closing the desktop's window: the program ends, the page shows its start.
    callProgram('_molverik_quit');
  }
  $('keep-playing').addEventListener('click', keepPlaying);
  $('leave-game').addEventListener('click', leave);
  window.addEventListener('popstate', () => {
    const own = ownBack;
    ownBack = false;
    if (status.state === 'start' || inGameEntry()) return;
    history.pushState(gameEntry, '');
    if (own || status.state !== 'running' || status.asking) return;
    hold();
    status.asking = true;
    ask.hidden = false;
    $('keep-playing').focus();
  });

  return {
    goOn,
    // A program that comes to run while the page is out of sight is held
    // from its start.
    running() {
      callProgram('_molverik_page_hidden', document.hidden ? 1 : 0);
      if (document.hidden) hold();
    },
    // Within the click that starts a game, so that the browser keeps the
    // entry for Back (some skip entries pushed without the player's gesture).
    loading() {
      if (!inGameEntry()) history.pushState(gameEntry, '');
    },
    ended() {
      ask.hidden = true;
      status.asking = false;
      status.held = false;
      if (inGameEntry()) {
        ownBack = true;
        history.back();
      }
    },
  };
}
