// The saved progress in the page's localStorage (engine/store/pref_database_web.cpp): one item named
// after the store's file, a JSON object of its entries, and the "<file>#<key>" items of earlier
// builds, which are read first (the whole item is newer) and removed once the whole item is written.
mergeInto(LibraryManager.library, {
  curbside_storage_available: function() {
    try {
      return typeof localStorage !== 'undefined' && localStorage ? 1 : 0;
    } catch (e) {
      return 0; // storage disabled for the page: reading it throws
    }
  },

  curbside_storage_read: function(file, context) {
    file = UTF8ToString(file);
    var entries = [];
    Object.keys(localStorage).forEach(function(name) {
      if (name.indexOf(file + '#') === 0) entries.push([name, localStorage.getItem(name) || '']);
    });
    var whole = localStorage.getItem(file);
    if (whole !== null) {
      var parsed = null;
      try {
        parsed = JSON.parse(whole);
      } catch (e) {}
      if (parsed && typeof parsed === 'object' && !Array.isArray(parsed)) {
        Object.keys(parsed).forEach(function(key) {
          entries.push([file + '#' + key, typeof parsed[key] === 'string' ? parsed[key] : '']);
        });
      } else {
        entries.push([file + '#', whole]); // unreadable: the store says so and skips it
      }
    }
    entries.forEach(function(entry) {
      var n = allocateUTF8(entry[0]), v = allocateUTF8(entry[1]);
      _curbside_storage_entry(context, n, v);
      _free(n);
      _free(v);
    });
  },

  curbside_storage_write: function(file, value, error, errorSize) {
    file = UTF8ToString(file);
    try {
      localStorage.setItem(file, UTF8ToString(value));
    } catch (e) {
      stringToUTF8(String(e && e.message || e), error, errorSize);
      return 0;
    }
    Object.keys(localStorage).forEach(function(name) {
      if (name.indexOf(file + '#') === 0) localStorage.removeItem(name);
    });
    return 1;
  },
});
