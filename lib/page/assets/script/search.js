// The search and the kind filter: which records are shown, and how well
// each matches the query.
//
// A match ranks, best first: its ident is the query; its ident starts with
// it; a word of its name starts with it; the query is in its ident, name
// or text; its frequency, as the labels write it, starts with the query.
// Letters match in either case.
var RANK = { EXACT_IDENT: 0, IDENT_PREFIX: 1, NAME_WORD: 2, SUBSTRING: 3, FREQUENCY: 4, NONE: 255 };
var RANK_COUNT = 5;

// Each record's texts in lower case; in the haystack U+FFFF, which no
// decoded text holds, keeps a match from running across two fields. Made
// in slices while the page is idle once it is drawn (see
// makeSearchTextsWhenIdle), or whole by the first search that comes before
// that: they are not needed to show the records, and half a million of
// them made at once hold the page's first frames back by a quarter of a
// second.
//
// A search's first keystroke ranks every record against one character. For
// a letter a to z that needs no text search: per record, the letters its
// haystack holds (letterMask) and those that start a word of its name
// (wordLetterMask), bit 0 for a, are kept with the texts.
var identLower = null, nameLower = null, haystack = null, frequencyText = null;
var letterMask = null, wordLetterMask = null;
// And the first character code of its ident (lower case) and whether the
// ident is that one character, so that a one-letter search reads only
// typed arrays: IDENT_NONE where there is no ident or it is empty.
var identFirst = null, identSingle = null, IDENT_NONE = 0xffff;
var searchTextsMade = 0;  // records whose texts are made, from the first
function lettersOf(text, wordStartsOnly) {
  var mask = 0;
  for (var k = 0; k < text.length; k++) {
    var code = text.charCodeAt(k);
    if (code < 97 || code > 122) continue;
    if (wordStartsOnly && k > 0 && isLetterOrDigit(text.charCodeAt(k - 1))) continue;
    mask |= 1 << (code - 97);
  }
  return mask;
}
function makeSearchTextsUpTo(end) {
  if (identLower === null) {
    identLower = new Array(count);
    nameLower = new Array(count);
    haystack = new Array(count);
    frequencyText = new Array(count);
    letterMask = new Int32Array(count);
    wordLetterMask = new Int32Array(count);
    identFirst = new Uint16Array(count);
    identSingle = new Uint8Array(count);
  }
  for (var i = searchTextsMade; i < end; i++) {
    var parts = [];
    identLower[i] = data.ident[i] !== null ? data.ident[i].toLowerCase() : null;
    nameLower[i] = data.name[i] !== null ? data.name[i].toLowerCase() : null;
    if (identLower[i] !== null) parts.push(identLower[i]);
    if (nameLower[i] !== null) parts.push(nameLower[i]);
    if (data.text[i] !== null) parts.push(data.text[i].toLowerCase());
    haystack[i] = parts.join("\uffff");
    frequencyText[i] = frequencyLabel(i);
    letterMask[i] = lettersOf(haystack[i], false);
    wordLetterMask[i] = nameLower[i] !== null ? lettersOf(nameLower[i], true) : 0;
    identFirst[i] = identLower[i] !== null && identLower[i].length > 0 ? identLower[i].charCodeAt(0) : IDENT_NONE;
    identSingle[i] = identLower[i] !== null && identLower[i].length === 1 ? 1 : 0;
  }
  searchTextsMade = Math.max(searchTextsMade, end);
}
function makeSearchTexts() { makeSearchTextsUpTo(count); }
// Slices of SEARCH_TEXT_SLICE records, as many as an idle moment holds and
// at least one, then `then`. A page kept busy still gets a slice every
// IDLE_WAIT_MOST ms, so that a search typed soon after the page opens
// seldom finds the texts unmade.
var SEARCH_TEXT_SLICE = 20000, IDLE_WAIT_MOST = 100;
// Where the browser has no idle callbacks, a slice of 10 ms after a timer.
var whenIdle = window.requestIdleCallback ? function (work) {
  return window.requestIdleCallback(work, { timeout: IDLE_WAIT_MOST });
} : function (work) {
  return setTimeout(function () {
    var started = performance.now();
    work({ timeRemaining: function () { return Math.max(0, 10 - (performance.now() - started)); } });
  }, 1);
};
function makeSearchTextsWhenIdle(then) {
  whenIdle(function (deadline) {
    do {
      makeSearchTextsUpTo(Math.min(count, searchTextsMade + SEARCH_TEXT_SLICE));
    } while (searchTextsMade < count && deadline.timeRemaining() > 2);
    if (searchTextsMade < count) makeSearchTextsWhenIdle(then); else then();
  });
}

// Which kinds the records hold: only those are offered.
var kindsPresent = [false, false, false, false];
for (var i = 0; i < count; i++) kindsPresent[kindCode[i]] = true;

var state = { query: "", kinds: { vor: true, ndb: true, placement: true, atis: true }, sort: null, descending: false,
              inViewOnly: false };
// Per record: SHOWN when its kind is on and it matches the query; OTHER
// when its kind is on but it does not match (drawn faint beneath the
// matches, never picked); HIDDEN otherwise.
var SHOWN = 1, OTHER = 2, HIDDEN = 0;
var shownMask = new Uint8Array(count);
var rankOf = new Uint8Array(count).fill(RANK.NONE);
var matched = new Uint32Array(count);  // the records shown, in file order
var matchedCount = 0;
var matchedOfRank = new Uint32Array(RANK_COUNT);  // of matched, how many at each rank
var lastFilter = null;

// ASCII by its code; other characters are letters when they have a case.
function isLetterOrDigit(code) {
  if (code < 128) return (code >= 48 && code <= 57) || (code >= 65 && code <= 90) || (code >= 97 && code <= 122);
  var c = String.fromCharCode(code);
  return c.toLowerCase() !== c.toUpperCase();
}

// Whether a word of the text (lower case) starts with the query.
function wordStarts(text, lowered) {
  for (var at = text.indexOf(lowered); at >= 0; at = text.indexOf(lowered, at + 1)) {
    if (at === 0 || !isLetterOrDigit(text.charCodeAt(at - 1))) return true;
  }
  return false;
}

// lowered is the query in lower case, or null when it cannot be in a text.
function rankRecord(record, query, lowered) {
  if (query === "") return RANK.SUBSTRING;
  if (lowered !== null) {
    var ident = identLower[record];
    if (ident !== null && ident === lowered) return RANK.EXACT_IDENT;
    if (ident !== null && ident.startsWith(lowered)) return RANK.IDENT_PREFIX;
    if (nameLower[record] !== null && wordStarts(nameLower[record], lowered)) return RANK.NAME_WORD;
    if (haystack[record].indexOf(lowered) >= 0) return RANK.SUBSTRING;
  }
  var f = frequencyText[record];
  if (f !== null && f.startsWith(query)) return RANK.FREQUENCY;
  return RANK.NONE;
}

// rankRecord for a query of one letter, a to z in lower case (`lowered`)
// and `query` as typed, from the letter masks.
function rankRecordByLetter(record, query, lowered) {
  var code = lowered.charCodeAt(0), bit = 1 << (code - 97);
  if (identFirst[record] === code) return identSingle[record] === 1 ? RANK.EXACT_IDENT : RANK.IDENT_PREFIX;
  if ((wordLetterMask[record] & bit) !== 0) return RANK.NAME_WORD;
  if ((letterMask[record] & bit) !== 0) return RANK.SUBSTRING;
  var f = frequencyText[record];
  if (f !== null && f.startsWith(query)) return RANK.FREQUENCY;
  return RANK.NONE;
}

function applyFilter() {
  var query = state.query;
  var kinds = KINDS.map(function (k) { return state.kinds[k]; });
  var kindKey = kinds.join();
  var notMatched = query === "" ? HIDDEN : OTHER;
  // A query that extends the last one can only narrow its matches.
  var narrowing = lastFilter !== null && lastFilter.kindKey === kindKey && query.startsWith(lastFilter.query);
  var lowered = query.indexOf("\uffff") < 0 ? query.toLowerCase() : null;
  if (query !== "") makeSearchTexts();
  var byLetter = query.length === 1 && lowered !== null && lowered.length === 1 && lowered >= "a" && lowered <= "z";
  var n = 0;
  if (narrowing) {
    for (var j = 0; j < matchedCount; j++) {
      var r = matched[j];
      var rank = byLetter ? rankRecordByLetter(r, query, lowered) : rankRecord(r, query, lowered);
      rankOf[r] = rank;
      if (rank !== RANK.NONE) matched[n++] = r; else shownMask[r] = OTHER;
    }
  } else {
    for (var r2 = 0; r2 < count; r2++) {
      if (!kinds[kindCode[r2]]) {
        shownMask[r2] = HIDDEN;
        rankOf[r2] = RANK.NONE;
        continue;
      }
      var rank2 = byLetter ? rankRecordByLetter(r2, query, lowered) : rankRecord(r2, query, lowered);
      rankOf[r2] = rank2;
      if (rank2 !== RANK.NONE) {
        shownMask[r2] = SHOWN;
        matched[n++] = r2;
      } else {
        shownMask[r2] = notMatched;
      }
    }
  }
  matchedCount = n;
  matchedOfRank.fill(0);
  if (query !== "") for (var m = 0; m < n; m++) matchedOfRank[rankOf[matched[m]]]++;
  lastFilter = { query: query, kindKey: kindKey };
}
