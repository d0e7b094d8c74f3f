#!/usr/bin/python3
"""Plays the whole drawing run twice over the same picture and client size: on the GDI window under Wine
(gdi_run.exe) and on the portable raster (render_run), and reports the share of pixels in which the final
client areas agree. The two differ by the geometry of GDI's wide pen, which the feedback of sampled colours
spreads, so the share is reported rather than required to be 1.

usage: compare_gdi_run.py RENDER_RUN GDI_RUN_EXE PICTURE WIDTH HEIGHT WORK_FOLDER
Wine's environment (WINEPREFIX, WINEDEBUG) comes from the caller."""
import os
import struct
import subprocess
import sys
import zlib


def read_png(path):
    """An 8-bit RGB or RGBA, non-interlaced PNG as (width, height, rows of (r, g, b) tuples)."""
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', path + ' is not a PNG'
    at, compressed = 8, b''
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, path + ': unsupported PNG'
        elif kind == b'IDAT':
            compressed += body
        at += 12 + length
    channels = 3 if colour == 2 else 4
    stride = width * channels
    raw = zlib.decompress(compressed)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            up_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                estimate = left + up - up_left
                nearest = min((abs(estimate - left), 0, left), (abs(estimate - up), 1, up),
                              (abs(estimate - up_left), 2, up_left))[2]
                line[i] = (line[i] + nearest) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def read_bmp(path):
    """A 32-bit top-down BMP as (width, height, rows of (r, g, b) tuples)."""
    data = open(path, 'rb').read()
    offset, = struct.unpack_from('<I', data, 10)
    width, height, _, bits = struct.unpack_from('<iiHH', data, 18)
    assert bits == 32 and height < 0, path + ': not a 32-bit top-down BMP'
    height = -height
    rows = []
    for y in range(height):
        line = data[offset + y * width * 4:offset + (y + 1) * width * 4]
        rows.append([(line[x * 4 + 2], line[x * 4 + 1], line[x * 4]) for x in range(width)])
    return width, height, rows


def main():
    render_run, gdi_run, picture, width, height, work = sys.argv[1:]
    os.makedirs(work, exist_ok=True)
    portable = os.path.join(work, 'render_run_end.png')
    gdi = os.path.join(work, 'gdi_run_end.bmp')
    runs = [subprocess.Popen([render_run, width, height, picture, portable], stdout=subprocess.PIPE, text=True),
            subprocess.Popen(['wine', gdi_run, width, height, gdi], stdout=subprocess.PIPE, text=True)]
    for run in runs:
        output, _ = run.communicate(timeout=900)
        print(output.strip())
        if run.returncode != 0:
            sys.exit('%s ended with status %d' % (run.args[0], run.returncode))

    portable_width, portable_height, portable_rows = read_png(portable)
    gdi_width, gdi_height, gdi_rows = read_bmp(gdi)
    if (portable_width, portable_height) != (gdi_width, gdi_height):
        sys.exit('the client areas differ in size')
    same = sum(a == b for row_a, row_b in zip(portable_rows, gdi_rows) for a, b in zip(row_a, row_b))
    total = gdi_width * gdi_height
    print('identical pixels: %d of %d (%.2f%%)' % (same, total, 100.0 * same / total))


if __name__ == '__main__':
    main()
