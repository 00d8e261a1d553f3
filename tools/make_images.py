#!/usr/bin/env python3
"""Draws the program's images into resources/images.

Plain shapes on transparent ground, written with the standard library only
(zlib + struct), so the pictures can be made again on any machine:
    python3 tools/make_images.py
"""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "images")


def png_bytes(width, height, pixel):
    """pixel(x, y) -> (r, g, b, a); returns the bytes of an RGBA PNG."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def save(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def clear(_x, _y):
    return (0, 0, 0, 0)


def fader_cap(base, w=30, h=52):
    """A fader knob: rounded grey body with a bright centre line."""
    def px(x, y):
        if (x < 2 or x >= w - 2) and (y < 2 or y >= h - 2):
            return clear(x, y)
        if abs(y - h // 2) <= 1:
            return (250, 250, 250, 255)
        shade = int(base + 40 * (1 - abs(y - h / 2) / (h / 2)))
        if x == 0 or y == 0 or x == w - 1 or y == h - 1:
            return (20, 20, 20, 255)
        return (shade, shade, shade, 255)
    return png_bytes(w, h, px)


def eq_handle(colour, w=30, h=10):
    """The horizontal slider handle of the channel pages."""
    def px(x, y):
        if x == 0 or y == 0 or x == w - 1 or y == h - 1:
            return (30, 30, 30, 255)
        if abs(x - w // 2) <= 1:
            return (240, 240, 240, 255)
        return colour + (255,)
    return png_bytes(w, h, px)


def triangle(up, size=12, colour=(200, 200, 200)):
    def px(x, y):
        row = y if not up else size - 1 - y
        half = (size - 1 - row) / 2
        inside = abs(x - (size - 1) / 2) <= half and row < size - 2
        return colour + (255,) if inside else clear(x, y)
    return png_bytes(size, size, px)


def button_face(w=40, h=24):
    def px(x, y):
        if x == 0 or y == 0 or x == w - 1 or y == h - 1:
            return (60, 60, 60, 255)
        v = 70 - int(30 * y / h)
        return (v, v, v, 255)
    return png_bytes(w, h, px)


def wifi(size=20):
    """Sized for the 20-pixel status-bar label that shows it."""
    cx, cy = size / 2, size * 0.8

    def px(x, y):
        d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
        if d < size * 0.07:
            return (60, 170, 60, 255)
        if y < cy and abs(x - cx) < (cy - y) * 1.1:
            for r in (0.25, 0.45, 0.65):
                if abs(d - size * r) < size * 0.05:
                    return (60, 170, 60, 255)
        return clear(x, y)
    return png_bytes(size, size, px)


def usb(size=20):
    """A USB trident, sized for the 20-pixel status-bar label."""
    c = (60, 120, 200, 255)
    mid = size // 2

    def px(x, y):
        if abs(x - mid) <= 0.5 * size / 10 and 0.25 * size <= y <= 0.8 * size:
            return c                                  # stem
        if y <= 0.3 * size and abs(x - mid) <= y:
            return c                                  # arrow head
        if (x - mid) ** 2 + (y - 0.85 * size) ** 2 <= (0.12 * size) ** 2:
            return c                                  # plug circle
        if abs(y - 0.45 * size) <= 0.5 * size / 10 and mid - 0.3 * size <= x <= mid:
            return c                                  # left branch
        if abs(y - 0.6 * size) <= 0.5 * size / 10 and mid <= x <= mid + 0.3 * size:
            return c                                  # right branch
        return clear(x, y)
    return png_bytes(size, size, px)


def window_icon(size=32):
    def px(x, y):
        if x < 2 or y < 2 or x >= size - 2 or y >= size - 2:
            return (30, 30, 30, 255)
        for i, level in enumerate((20, 12, 24, 8)):
            col = 5 + i * 6
            if col <= x < col + 4:
                return (70, 200, 70, 255) if y >= level else (50, 50, 50, 255)
        return (50, 50, 50, 255)
    image = png_bytes(size, size, px)
    # An .ico file that holds one PNG image.
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 6 + 16)
    return header + entry + image


def main():
    os.makedirs(OUT, exist_ok=True)
    save("Z31.ico", window_icon())
    save("Wifi-128.png", wifi())
    save("ic_usb.png", usb())
    save("up.png", triangle(True))
    save("down.png", triangle(False))
    save("arrow_sans_down_black.png", triangle(False, 10, (20, 20, 20)))
    save("STGEQ_Fader_H.png", eq_handle((120, 120, 120)))
    save("STGEQ_Fader_Red.png", eq_handle((190, 40, 40)))
    save("Fader.png", fader_cap(90))
    save("Fader_hover .png", fader_cap(130))
    save("button2.png", button_face())


if __name__ == "__main__":
    main()
