// One IndexedDB transaction, settled by its own end or by a timeout: how every store of the page is read and written.

// A store that has said neither yes nor no in this time is taken as a no:
// the page and the game wait for the answer.
const answerMs = 5000;

// One transaction on the object store `objects` of the database `name`,
// settled by its own end: "complete" (with what work(store) returned, its
// requests done), or "abort" (a full store aborts the transaction) or
// "error", or no answer in time. With a version, upgrade makes the
// database; without, it may refuse to make one.
export function transact({ name, objects, mode, version, upgrade }, work) {
  return new Promise((resolve, reject) => {
    let settled = false;
    let transaction = null;
    let db = null;
    const end = (error, result) => {
      if (db) db.close();
      if (settled) return;
      settled = true;
      clearTimeout(timer);
      if (error) reject(error); else resolve(result);
    };
    const timer = setTimeout(() => {
      try {
        if (transaction) transaction.abort();
      } catch {
        // Ended already, without a word yet.
      }
      end(new Error(`${name}: no answer in ${answerMs} ms`));
    }, answerMs);
    try {
      const request = version ? indexedDB.open(name, version) : indexedDB.open(name);
      request.onupgradeneeded = () => upgrade(request);
      request.onerror = () => end(request.error || new Error(`${name}: not opened`));
      request.onsuccess = () => {
        db = request.result;
        if (settled) {
          db.close();
          return;
        }
        try {
          transaction = db.transaction(objects, mode, { durability: 'strict' });
          const result = work(transaction.objectStore(objects));
          transaction.oncomplete = () => end(null, result);
          transaction.onabort = () => end(transaction.error || new Error(`${name}: the write was undone`));
          transaction.onerror = () => end(transaction.error || new Error(`${name}: the write failed`));
        } catch (error) {
          // A database without that store.
          end(error);
        }
      };
    } catch (error) {
      // No IndexedDB here at all.
      end(error);
    }
  });
}
