// Taking a new build: the worker that keeps the site, and the reload that
// brings a new build into the page whole, never under a game in progress.
import { NEW_BUILD_KEY } from "./runs.js";

// Registers the worker and takes its new builds into the page through `runs`
// (installRuns' controls). A new build's worker, once installed, waits for
// this page. The page asks it to take over when it is at rest and holds every
// module, and reloads when it has. Asked from the page rather than decided in
// the worker because only the page knows whether a game is in progress;
// holding every module first means that if a key starts a game before the new
// worker takes over, the game goes on with this build's module, fetching none
// of the new one's, and the reload waits for the end screen.
export function installUpdates(runs) {
  const { atRest, buildReplaced, holdsAll, reloadForNewBuild, setRestListener } = runs;
  if (!("serviceWorker" in navigator) || location.protocol === "file:") return;
  const container = navigator.serviceWorker;
  // A page of the site's files, not of the network's (a first visit, a forced reload).
  const controlled = container.controller !== null;
  // One automatic reload a visit: a server whose builds alternate cannot make
  // the page reload without end.
  let reloaded = false;
  try {
    reloaded = sessionStorage.getItem(NEW_BUILD_KEY) !== null;
    sessionStorage.removeItem(NEW_BUILD_KEY);
  } catch {
    // Without storage, one reload a build still.
  }
  container.addEventListener("controllerchange", () => {
    if (!controlled) return;
    buildReplaced();
    if (atRest()) reloadForNewBuild();
  });
  // Registered once the page has loaded, so that the precache does not
  // compete with the title's own fetches.
  window.addEventListener("load", async () => {
    let registration;
    try {
      registration = await container.register("sw.js");
    } catch {
      return;
    }
    if (!controlled || reloaded) return;
    const ask = () => {
      if (registration.waiting && atRest() && holdsAll()) registration.waiting.postMessage("take-over");
    };
    registration.addEventListener("updatefound", () => {
      const worker = registration.installing;
      if (worker) worker.addEventListener("statechange", () => worker.state === "installed" && ask());
    });
    setRestListener(ask);
    ask();
  });
}
