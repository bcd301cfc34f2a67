// Where the runtime finds its files. A shipped build names them by its hash (curbside.<hash>.js, .wasm,
// .data), so the script finds the others by its own name; under Node they lie beside the script,
// wherever it is run from.
var Module = typeof Module !== 'undefined' ? Module : {};
(function() {
  var node = typeof process === 'object' && process.versions && process.versions.node;
  var script = node ? __filename : typeof document !== 'undefined' && document.currentScript ?
                                   document.currentScript.src : '';
  var build = /curbside(\.[0-9a-f]+)\.js(?:[?#].*)?$/.exec(script);
  var given = Module['locateFile'];
  Module['locateFile'] = function(path, prefix) {
    if (build) path = path.replace(/^curbside\./, 'curbside' + build[1] + '.');
    if (given) return given(path, prefix);
    return node && !prefix ? require('path').join(__dirname, path) : prefix + path;
  };
})();
