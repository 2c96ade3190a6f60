#!/usr/bin/env python3
"""Writes the fuzzers' seed pictures (small BMPs of every layout the loader
meets) and seed cube files into fuzz/corpus/. Run once; the files are kept
in the repository."""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
pictures = os.path.join(here, "corpus", "picture")
cubes = os.path.join(here, "corpus", "cube_reader")


def bmp(width, height, bits, rows, palette=b"", compression=0, masks=None, info_size=40, top_down=False):
    """rows: the pixel data as stored (each row padded to 4 bytes, or RLE)."""
    if info_size == 12:
        info = struct.pack("<IHHHH", 12, width, height, 1, bits)
    else:
        info = struct.pack("<IiiHHIIiiII", info_size, width, -height if top_down else height, 1, bits,
                           compression, len(rows), 2835, 2835, len(palette) // 4 if info_size != 12 else 0, 0)
        extra = b""
        if masks is not None:
            extra = struct.pack("<IIII", *masks)
        info += extra
        info += b"\0" * (info_size - len(info))
        if info_size == 40 and masks is not None:
            # BITFIELDS in a 40-byte header: the masks follow it.
            info = info[:40] + struct.pack("<III", *masks[:3])
    offset = 14 + len(info) + len(palette)
    head = b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset)
    return head + info + palette + rows


def packed_rows(width, height, bits, value):
    row_bytes = (width * bits + 31) // 32 * 4
    out = b""
    for y in range(height):
        row = bytearray(row_bytes)
        for x in range(width):
            v = value(x, y)
            if bits == 1:
                row[x // 8] |= v << (7 - x % 8)
            elif bits == 4:
                row[x // 2] |= v << (4 if x % 2 == 0 else 0)
            else:
                n = bits // 8
                row[x * n:x * n + n] = v.to_bytes(n, "little")
        out += bytes(row)
    return out


def palette(colours):
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in colours)


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


W, H = 5, 3
grey16 = [(i * 17, i * 17, 255 - i * 17) for i in range(16)]
write(pictures, "bits1.bmp", bmp(W, H, 1, packed_rows(W, H, 1, lambda x, y: (x + y) % 2),
                                 palette([(0, 0, 0), (255, 255, 255)])))
write(pictures, "bits4.bmp", bmp(W, H, 4, packed_rows(W, H, 4, lambda x, y: (x * 3 + y) % 16), palette(grey16)))
write(pictures, "bits8.bmp", bmp(W, H, 8, packed_rows(W, H, 8, lambda x, y: (x + 5 * y) % 16), palette(grey16)))
# Run-length coded: a run, literal pixels, end of line, a skip, end of picture.
write(pictures, "rle8.bmp", bmp(W, H, 8, bytes([2, 1, 0, 3, 4, 5, 6, 0, 0, 0, 0, 2, 2, 1, 1, 7, 0, 1]),
                                palette(grey16), compression=1))
write(pictures, "rle4.bmp", bmp(W, H, 4, bytes([5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 0, 0, 1]),
                                palette(grey16), compression=2))
write(pictures, "bits16_555.bmp", bmp(W, H, 16, packed_rows(W, H, 16, lambda x, y: (x << 10) | (y << 5) | 31)))
write(pictures, "bits16_565.bmp", bmp(W, H, 16, packed_rows(W, H, 16, lambda x, y: (x << 11) | (y << 5) | 31),
                                      compression=3, masks=(0xF800, 0x07E0, 0x001F, 0)))
write(pictures, "bits24.bmp", bmp(W, H, 24, packed_rows(W, H, 24, lambda x, y: 0x0000FF if x == 1 else 0x102030 * y)))
write(pictures, "bits24_top_down.bmp", bmp(W, H, 24, packed_rows(W, H, 24, lambda x, y: 0x405060 + x), top_down=True))
write(pictures, "bits24_core_header.bmp", bmp(W, H, 24, packed_rows(W, H, 24, lambda x, y: 0xFF00FF), info_size=12))
write(pictures, "bits32_alpha.bmp", bmp(W, H, 32, packed_rows(W, H, 32, lambda x, y: (x * 60) << 24 | 0x00FF8040),
                                        compression=3, masks=(0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000),
                                        info_size=108))
full = bmp(W, H, 24, packed_rows(W, H, 24, lambda x, y: 0x336699))
write(pictures, "bits24_truncated.bmp", full[:len(full) - 10])

# Cube files: a few records in every separator style, the edges of the two
# number types, and one whole file of the smallest values.
write(cubes, "records.dat", b"1.05, 1.05, 1.05, -3008478\n2.95,1.05 ,1.05,-3008478\r\n"
                            b"-2.95 -0.95\t+.95  16777215\n1e0,2E-1,-3.5e+0,0\n")
write(cubes, "edges.dat", b"3.4028235e38 -3.4028235e38 1.4e-45 -0 2147483647 -2147483648 2.5 -2.5\n"
                          b"1.17549435e-38 0.1 00012 1e-50 3.5 4294967295 1e39 -1e-400\n")
write(cubes, "junk.dat", b"1,,2, inf nan 0x10 \"3\" 1.2.3 --4 1e ., -\n")
write(cubes, "whole.dat", b"0 " * 3888)
