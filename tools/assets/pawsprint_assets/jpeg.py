"""A baseline JPEG encoder (4:2:0, standard Huffman tables) and a canvas painted straight in
Y, Cb, Cr planes.

The sky pictures are flat bands and round shapes, so most 8 x 8 blocks repeat; the encoder caches
each distinct block's coefficients and code bits, which keeps pure Python fast enough.
"""

import math
import struct

ZIGZAG = [0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34,
          27, 20, 13, 6, 7, 14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44,
          51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63]

LUMA_QUANT = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40,
              57, 69, 56, 14, 17, 22, 29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35,
              55, 64, 81, 104, 113, 92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112,
              100, 103, 99]
CHROMA_QUANT = [17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99,
                99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99] + [99] * 32

# Standard Huffman tables: code counts per length 1..16, then the symbols.
DC_LUMA = ([0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0], list(range(12)))
DC_CHROMA = ([0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0], list(range(12)))
AC_LUMA = ([0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d], bytes.fromhex(
    "01020300041105122131410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25"
    "262728292a3435363738393a434445464748494a535455565758595a636465666768696a737475767778797a83"
    "8485868788898a92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3"
    "d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4f5f6f7f8f9fa"))
AC_CHROMA = ([0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77], bytes.fromhex(
    "000102031104052131061241510761711322328108144291a1b1c109233352f0156272d10a162434e125f11718"
    "191a262728292a35363738393a434445464748494a535455565758595a636465666768696a737475767778797a"
    "82838485868788898a92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9ca"
    "d2d3d4d5d6d7d8d9dae2e3e4e5e6e7e8e9eaf2f3f4f5f6f7f8f9fa"))


def _codes(table):
    counts, symbols = table
    codes, code, k = {}, 0, 0
    for length, count in enumerate(counts, start=1):
        for _ in range(count):
            codes[symbols[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


def _scaled(table, quality):
    scale = 5000 / quality if quality < 50 else 200 - 2 * quality
    return [min(255, max(1, int((q * scale + 50) // 100))) for q in table]


_COS = [[(math.sqrt(0.5) if u == 0 else 1.0) * 0.5 * math.cos((2 * x + 1) * u * math.pi / 16)
         for x in range(8)] for u in range(8)]


def _dct(block):
    """2-D DCT-II of 64 level-shifted samples (row-major)."""
    rows = []
    for y in range(0, 64, 8):
        r0, r1, r2, r3, r4, r5, r6, r7 = block[y:y + 8]
        rows.append([c0 * r0 + c1 * r1 + c2 * r2 + c3 * r3 + c4 * r4 + c5 * r5 + c6 * r6 + c7 * r7
                     for c0, c1, c2, c3, c4, c5, c6, c7 in _COS])
    out = [0.0] * 64
    for u in range(8):
        s0, s1, s2, s3, s4, s5, s6, s7 = (row[u] for row in rows)
        for v, (c0, c1, c2, c3, c4, c5, c6, c7) in enumerate(_COS):
            out[v * 8 + u] = c0 * s0 + c1 * s1 + c2 * s2 + c3 * s3 + c4 * s4 + c5 * s5 + c6 * s6 + c7 * s7
    return out


def _magnitude(value):
    """(bits, size) of a coefficient in JPEG's sign-magnitude coding."""
    if value == 0:
        return 0, 0
    size = abs(value).bit_length()
    return (value if value > 0 else value + (1 << size) - 1), size


class _Component:
    def __init__(self, quant, dc_table, ac_table):
        self.quant = quant
        self.dc_codes = _codes(dc_table)
        self.ac_codes = _codes(ac_table)
        self.cache = {}
        self.previous_dc = 0

    def encode(self, key, samples, pieces):
        cached = self.cache.get(key)
        if cached is None:
            coefficients = _dct([s - 128 for s in samples])
            quant = self.quant
            zz = [int(round(coefficients[i] / quant[k])) for k, i in enumerate(ZIGZAG)]
            acc, nbits, run = 0, 0, 0
            codes = self.ac_codes
            last = 63
            while last > 0 and zz[last] == 0:
                last -= 1
            for k in range(1, last + 1):
                value = zz[k]
                if value == 0:
                    run += 1
                    continue
                while run > 15:
                    code, length = codes[0xF0]
                    acc, nbits = (acc << length) | code, nbits + length
                    run -= 16
                bits, size = _magnitude(value)
                code, length = codes[(run << 4) | size]
                acc = (((acc << length) | code) << size) | bits
                nbits += length + size
                run = 0
            if last < 63:
                code, length = codes[0x00]
                acc, nbits = (acc << length) | code, nbits + length
            cached = (zz[0], acc, nbits)
            self.cache[key] = cached
        dc, acc, nbits = cached
        bits, size = _magnitude(dc - self.previous_dc)
        self.previous_dc = dc
        code, length = self.dc_codes[size]
        pieces.append((((code << size) | bits), length + size))
        pieces.append((acc, nbits))


def _pack(pieces):
    out = bytearray()
    acc, nacc = 0, 0
    for value, n in pieces:
        acc = (acc << n) | value
        nacc += n
        if nacc >= 4096:
            whole, rest = divmod(nacc, 8)
            out += (acc >> rest).to_bytes(whole, "big")
            acc &= (1 << rest) - 1
            nacc = rest
    if nacc % 8:
        pad = 8 - nacc % 8
        acc = (acc << pad) | ((1 << pad) - 1)
        nacc += pad
    out += acc.to_bytes(nacc // 8, "big")
    return bytes(out).replace(b"\xff", b"\xff\x00")


def _segment(marker, payload):
    return struct.pack(">BBH", 0xFF, marker, len(payload) + 2) + payload


def _huffman_segment(table_class, table_id, table):
    counts, symbols = table
    return bytes([(table_class << 4) | table_id]) + bytes(counts) + bytes(symbols)


def encode(canvas, quality=90):
    """JPEG bytes of a YCbCrCanvas."""
    width, height = canvas.width, canvas.height
    luma_q, chroma_q = _scaled(LUMA_QUANT, quality), _scaled(CHROMA_QUANT, quality)
    y_plane, cb_plane, cr_plane = canvas.padded_planes()
    comps = [_Component(luma_q, DC_LUMA, AC_LUMA), _Component(chroma_q, DC_CHROMA, AC_CHROMA),
             _Component(chroma_q, DC_CHROMA, AC_CHROMA)]
    pieces = []

    def block(plane, bx, by):
        data = b"".join(plane[by + r][bx:bx + 8] for r in range(8))
        return data

    mcu_w = (width + 15) // 16
    mcu_h = (height + 15) // 16
    for my in range(mcu_h):
        for mx in range(mcu_w):
            x, y = mx * 16, my * 16
            for by, bx in ((y, x), (y, x + 8), (y + 8, x), (y + 8, x + 8)):
                data = block(y_plane, bx, by)
                comps[0].encode(data, data, pieces)
            data = block(cb_plane, x // 2, y // 2)
            comps[1].encode(data, data, pieces)
            data = block(cr_plane, x // 2, y // 2)
            comps[2].encode(data, data, pieces)

    header = b"\xff\xd8"
    header += _segment(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")
    header += _segment(0xDB, bytes([0]) + bytes(luma_q[i] for i in ZIGZAG)
                       + bytes([1]) + bytes(chroma_q[i] for i in ZIGZAG))
    header += _segment(0xC0, struct.pack(">BHHB", 8, height, width, 3)
                       + bytes([1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1]))
    header += _segment(0xC4, _huffman_segment(0, 0, DC_LUMA) + _huffman_segment(1, 0, AC_LUMA)
                       + _huffman_segment(0, 1, DC_CHROMA) + _huffman_segment(1, 1, AC_CHROMA))
    header += _segment(0xDA, bytes([3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0]))
    return header + _pack(pieces) + b"\xff\xd9"


def ycbcr(rgb):
    r, g, b = rgb
    y = 0.299 * r + 0.587 * g + 0.114 * b
    cb = 128 - 0.168736 * r - 0.331264 * g + 0.5 * b
    cr = 128 + 0.5 * r - 0.418688 * g - 0.081312 * b
    return tuple(min(255, max(0, int(round(v)))) for v in (y, cb, cr))


def hex_rgb(colour):
    colour = colour.lstrip("#")
    return tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))


class YCbCrCanvas:
    """A picture painted in Y (full size) and Cb, Cr (half size) planes.

    view_x shifts the canvas along a horizontally periodic drawing of `period` units, so that
    the two halves of a background pair are cut from one seamless panorama.
    """

    def __init__(self, width, height, view_x=0, period=None):
        self.width, self.height = width, height
        self.view_x, self.period = view_x, period
        self.planes = [[bytearray(width) for _ in range(height)],
                       [bytearray((width + 1) // 2) for _ in range((height + 1) // 2)],
                       [bytearray((width + 1) // 2) for _ in range((height + 1) // 2)]]

    def vertical_gradient(self, stops):
        """stops: [(y fraction 0 = top, "#rrggbb"), ...] in rising order."""
        colours = [(f, ycbcr(hex_rgb(c))) for f, c in stops]

        def at(fraction):
            for (f0, c0), (f1, c1) in zip(colours, colours[1:]):
                if fraction <= f1:
                    t = 0 if f1 == f0 else (fraction - f0) / (f1 - f0)
                    return [c0[i] + (c1[i] - c0[i]) * t for i in range(3)]
            return list(colours[-1][1])

        for index, plane in enumerate(self.planes):
            rows = len(plane)
            for y in range(rows):
                value = int(round(at((y + 0.5) / rows)[index]))
                plane[y][:] = bytes([value]) * len(plane[y])

    def _copies(self, cx):
        if not self.period:
            return [cx - self.view_x]
        return [cx - self.view_x + k * self.period for k in (-1, 0, 1)]

    def circle(self, cx, cy, radius, colour, opacity=1.0):
        """A filled disc with antialiased row ends; cy counts from the top."""
        value = ycbcr(hex_rgb(colour))
        for sx in self._copies(cx):
            if sx + radius < 0 or sx - radius > self.width:
                continue
            for index, plane in enumerate(self.planes):
                scale = 1 if index == 0 else 0.5
                self._disc(plane, sx * scale, cy * scale, radius * scale, value[index], opacity)

    def rect(self, x, y, w, h, colour, opacity=1.0):
        value = ycbcr(hex_rgb(colour))
        for sx in self._copies(x):
            for index, plane in enumerate(self.planes):
                scale = 1 if index == 0 else 0.5
                x0 = max(0, int(round(sx * scale)))
                x1 = min(len(plane[0]), int(round((sx + w) * scale)))
                if x1 <= x0:
                    continue
                for row in range(max(0, int(y * scale)), min(len(plane), int((y + h) * scale))):
                    self._span(plane[row], x0, x1, value[index], opacity)

    @staticmethod
    def _span(row, x0, x1, value, opacity):
        if opacity >= 1.0:
            row[x0:x1] = bytes([value]) * (x1 - x0)
        else:
            row[x0:x1] = bytes(int(v + (value - v) * opacity) for v in row[x0:x1])

    def _disc(self, plane, cx, cy, radius, value, opacity):
        width = len(plane[0])
        for y in range(max(0, int(cy - radius)), min(len(plane), int(cy + radius) + 1)):
            dy = y + 0.5 - cy
            if abs(dy) >= radius:
                continue
            half = math.sqrt(radius * radius - dy * dy)
            left, right = cx - half, cx + half
            x0, x1 = max(0, int(math.ceil(left))), min(width, int(right))
            row = plane[y]
            if x1 > x0:
                self._span(row, x0, x1, value, opacity)
            # Antialiased ends: blend the partly covered pixel.
            for edge, cover in ((x0 - 1, x0 - left), (x1, right - x1)):
                if 0 <= edge < width and 0 < cover < 1:
                    row[edge] = int(row[edge] + (value - row[edge]) * cover * opacity)

    def padded_planes(self):
        """The planes grown by edge copies to whole 16 x 16 blocks (8 x 8 for chroma)."""
        padded = []
        for index, plane in enumerate(self.planes):
            unit = 16 if index == 0 else 8
            w = (len(plane[0]) + unit - 1) // unit * unit
            h = (len(plane) + unit - 1) // unit * unit
            rows = [bytes(row) + bytes([row[-1]]) * (w - len(row)) for row in plane]
            rows += [rows[-1]] * (h - len(rows))
            padded.append(rows)
        return padded
