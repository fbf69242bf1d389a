"""Reading and writing the plain PNG files of screenshots (8-bit RGB or RGBA, not
interlaced), shrinking them by box averaging, and comparing two with a tolerance:
enough for golden images without an imaging library."""
import struct
import zlib


def read(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and color in (2, 6) and interlace == 0, "unsupported PNG form"
            channels = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line[i] for j in range(width) for i in range(j * channels, j * channels + 3)))
        prev = line
    return width, height, rows


def shrink(image, factor):
    width, height, rows = image
    w, h = width // factor, height // factor
    out = []
    for y in range(h):
        line = bytearray()
        for x in range(w):
            for ch in range(3):
                total = 0
                for dy in range(factor):
                    row = rows[y * factor + dy]
                    for dx in range(factor):
                        total += row[(x * factor + dx) * 3 + ch]
                line.append(total // (factor * factor))
        out.append(bytes(line))
    return w, h, out


def write(path, image):
    width, height, rows = image
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def differs(a, b, level=40):
    """The share of pixels whose largest channel difference exceeds `level`."""
    if a[:2] != b[:2]:
        return 1.0
    width, height = a[:2]
    bad = 0
    for ra, rb in zip(a[2], b[2]):
        for x in range(width):
            if max(abs(ra[x * 3 + c] - rb[x * 3 + c]) for c in range(3)) > level:
                bad += 1
    return bad / (width * height)
