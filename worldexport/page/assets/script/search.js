// The search and the kind filter: which records are shown, in file order.

// One lowercase haystack per record; U+FFFF, which no decoded text holds,
// keeps a match from running across two fields.
var haystack = new Array(count);
var frequencyText = new Array(count);
for (var i = 0; i < count; i++) {
  var parts = [];
  if (data.ident[i] !== null) parts.push(data.ident[i]);
  if (data.name[i] !== null) parts.push(data.name[i]);
  if (data.text[i] !== null) parts.push(data.text[i]);
  haystack[i] = parts.join("\uffff").toLowerCase();
  frequencyText[i] = frequencyLabel(i);
}

var state = { query: "", kinds: { vor: true, ndb: true, placement: true, atis: true }, sort: null, descending: false };
var shownMask = new Uint8Array(count);
var matched = new Uint32Array(count);  // the records shown, in file order
var matchedCount = 0;
var lastFilter = null;

// lowered is the query in lower case, or null when it cannot be in a text.
function matches(record, query, lowered) {
  if (query === "") return true;
  var f = frequencyText[record];
  if (f !== null && f.startsWith(query)) return true;
  return lowered !== null && haystack[record].indexOf(lowered) >= 0;
}

function applyFilter() {
  var query = state.query;
  var kinds = KINDS.map(function (k) { return state.kinds[k]; });
  var kindKey = kinds.join();
  // A query that extends the last one can only narrow its matches.
  var narrowing = lastFilter !== null && lastFilter.kindKey === kindKey && query.startsWith(lastFilter.query);
  var lowered = query.indexOf("\uffff") < 0 ? query.toLowerCase() : null;
  var n = 0;
  if (narrowing) {
    for (var j = 0; j < matchedCount; j++) {
      var r = matched[j];
      if (matches(r, query, lowered)) matched[n++] = r; else shownMask[r] = 0;
    }
  } else {
    for (var r2 = 0; r2 < count; r2++) {
      var on = kinds[kindCode[r2]] && matches(r2, query, lowered);
      shownMask[r2] = on ? 1 : 0;
      if (on) matched[n++] = r2;
    }
  }
  matchedCount = n;
  lastFilter = { query: query, kindKey: kindKey };
}
