// Numbers as the exports write them (the CSV's digits): whole numbers
// below 2^53 as integers, others in the shortest form that reads back as
// the same double, fixed or with an exponent of at least two digits
// ("1e-05"), whichever is shorter, fixed on a tie. JavaScript finds the
// same shortest digits; only the choice of form differs from its own.
function exportNumber(v) {
  if (v === null || v === undefined) return "";
  if (Number.isInteger(v) && Math.abs(v) < 9007199254740992 && !Object.is(v, -0)) return String(v);
  var negative = v < 0 || Object.is(v, -0);
  var e = Math.abs(v).toExponential();  // shortest digits: d.ddde+x
  var mark = e.indexOf("e");
  var digits = e.slice(0, mark).replace(".", "");
  var exponent = parseInt(e.slice(mark + 1), 10);
  var fixed;
  if (exponent < 0) {
    fixed = "0." + "0".repeat(-exponent - 1) + digits;
  } else if (exponent + 1 >= digits.length) {
    fixed = digits + "0".repeat(exponent + 1 - digits.length);
  } else {
    fixed = digits.slice(0, exponent + 1) + "." + digits.slice(exponent + 1);
  }
  var magnitude = Math.abs(exponent);
  var scientific = digits.charAt(0) + (digits.length > 1 ? "." + digits.slice(1) : "") + "e" +
      (exponent < 0 ? "-" : "+") + (magnitude < 10 ? "0" : "") + magnitude;
  var text = scientific.length < fixed.length ? scientific : fixed;
  return negative ? "-" + text : text;
}

// A frequency as the map's labels write it: VOR and ATIS in MHz with two
// decimals, NDB in kHz with its tenth only when it has one. (VOR channels
// lie 50 kHz apart, ATIS on 10 kHz, NDB on tenths of a kHz: no value lies
// half way between two of these decimals, so toFixed rounds as the
// exporter's own labels do.)
function frequencyLabel(record) { return frequencyOfKind(kindCode[record], data.frequency_khz[record]); }
function frequencyOfKind(kind, khz) {
  if (typeof khz !== "number") return null;
  if (kind === KIND.NDB) {
    var text = khz.toFixed(1);
    return text.endsWith(".0") ? text.slice(0, -2) : text;
  }
  return (khz / 1000).toFixed(2);
}

// Numbers as GPX and KML write them: the same shortest digits, always in
// fixed notation ("0.000015", never "1.5e-05"). Whole numbers are written
// with every digit of their exact value, as the exporter's fixed form does
// past 2^53 where JavaScript's own would end in zeros.
function plainDecimal(v) {
  if (Object.is(v, -0)) return "-0";
  if (Number.isInteger(v)) return Math.abs(v) < 9007199254740992 ? String(v) : BigInt(v).toString();
  var e = Math.abs(v).toExponential();
  var mark = e.indexOf("e");
  var digits = e.slice(0, mark).replace(".", "");
  var exponent = parseInt(e.slice(mark + 1), 10);
  var text = exponent < 0 ? "0." + "0".repeat(-exponent - 1) + digits
                          : digits.slice(0, exponent + 1) + "." + digits.slice(exponent + 1);
  return v < 0 ? "-" + text : text;
}
