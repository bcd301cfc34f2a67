// Under Node the packed data lies beside the script, wherever it is run from.
var Module = typeof Module !== 'undefined' ? Module : {};
if (typeof process === 'object' && process.versions && process.versions.node) {
  Module['locateFile'] = function(path, prefix) {
    return prefix ? prefix + path : require('path').join(__dirname, path);
  };
}
