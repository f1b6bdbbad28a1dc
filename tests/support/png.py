"""PNG images read with Python's zlib alone, so that the tests that look at
pixels (a screenshot of a page, a map rendered by rsvg-convert) need no
image tool: 8-bit RGB or RGBA without interlace, which is what Chromium's
screenshots and rsvg-convert write. Anything else is refused, not guessed.

    width, height, channels, rows = decode_png(data)

Each row is a bytearray of width * channels bytes.
"""
import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _chunks(data):
    if data[:8] != SIGNATURE:
        raise ValueError("not a PNG")
    pos = 8
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length:
            raise ValueError("PNG chunk %r cut short" % kind)
        pos += 12 + length
        yield kind, body
        if kind == b"IEND":
            return
    raise ValueError("PNG without IEND")


def _add_bytes(a, b, size):
    """Bytewise a + b modulo 256 over a whole row at once: the sum of the low
    seven bits of each byte cannot carry into the next byte, and the top
    bit is the exclusive or of the two top bits and that sum's carry."""
    low = int.from_bytes(b"\x7f" * size, "big")
    high = int.from_bytes(b"\x80" * size, "big")
    x, y = int.from_bytes(a, "big"), int.from_bytes(b, "big")
    return bytearray((((x & low) + (y & low)) ^ ((x ^ y) & high)).to_bytes(size, "big"))


def decode_png(data):
    header, idat = None, []
    for kind, body in _chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
    if header is None:
        raise ValueError("PNG without IHDR")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError("unexpected PNG layout %r" % (header,))
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    if len(raw) != height * (1 + stride):
        raise ValueError("PNG data of %d bytes for %dx%d" % (len(raw), width, height))
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        if kind == 0:
            pass
        elif kind == 2:
            line = _add_bytes(line, previous, stride)
        elif kind in (1, 3, 4):
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                if kind == 1:
                    line[i] = (line[i] + left) & 0xFF
                    continue
                up = previous[i]
                if kind == 3:
                    line[i] = (line[i] + (left + up) // 2) & 0xFF
                    continue
                corner = previous[i - channels] if i >= channels else 0
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + predictor) & 0xFF
        else:
            raise ValueError("PNG filter %d" % kind)
        rows.append(line)
        previous = line
    return width, height, channels, rows
