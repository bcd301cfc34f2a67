// One game per browser profile at a time, as on the desktop: the game starts only in the tab that holds
// the Web Lock "curbside-progress" (held until the tab closes). Another tab says so on the page and
// waits; it starts the game, which reads the saved progress then, once the lock is free.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  if (typeof document === 'undefined') return;
  if (!navigator.locks) {
    console.warn('page: no Web Locks in this browser; a second tab would not be noticed');
    return;
  }
  var name = 'curbside-progress';
  addRunDependency(name);
  var start = function() {
    removeRunDependency(name);
    return new Promise(function() {}); // held for the tab's lifetime
  };
  navigator.locks.request(name, {ifAvailable: true}, function(lock) {
    if (lock) return start();
    var notice = document.createElement('div');
    notice.id = 'curbside-in-another-tab';
    notice.setAttribute('role', 'alert');
    notice.style.cssText = 'position:fixed;inset:0;display:flex;flex-direction:column;justify-content:center;' +
      'align-items:center;gap:1em;padding:2em;background:#FFD34D;color:#2B2D42;font:bold 18px/1.5 sans-serif;' +
      'text-align:center;z-index:1';
    Module['pageLines']('PAGE OPEN IN ANOTHER TAB').forEach(function(text) {
      var line = document.createElement('p');
      line.style.margin = '0';
      line.textContent = text;
      notice.appendChild(line);
    });
    document.body.appendChild(notice);
    console.warn('page: the game is open in another tab; waiting for it to close');
    navigator.locks.request(name, function() {
      notice.remove();
      return start();
    });
  });
});
