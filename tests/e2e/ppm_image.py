"""Screen pictures as the tests read them: binary PPM from ImageMagick."""

import subprocess


class XError(AssertionError):
    """A failure of the X session or of the tools that drive it."""


class Image:
    """An RGB picture read from binary PPM."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    @staticmethod
    def parse(ppm):
        fields, pos = [], 2
        if not ppm.startswith(b"P6"):
            raise XError("not a binary PPM picture")
        while len(fields) < 3:
            while ppm[pos:pos + 1].isspace():
                pos += 1
            if ppm[pos:pos + 1] == b"#":
                pos = ppm.index(b"\n", pos)
                continue
            end = pos
            while not ppm[end:end + 1].isspace():
                end += 1
            fields.append(int(ppm[pos:end]))
            pos = end
        width, height, depth = fields
        if depth != 255:
            raise XError("unexpected PPM depth %d" % depth)
        return Image(width, height, ppm[pos + 1:pos + 1 + width * height * 3])

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def crop(self, x, y, width, height):
        rows = [self.data[((y + r) * self.width + x) * 3:((y + r) * self.width + x + width) * 3] for r in range(height)]
        return Image(width, height, b"".join(rows))

    def pixels(self):
        return {self.pixel(x, y) for y in range(self.height) for x in range(self.width)}

    def save_png(self, path):
        header = b"P6\n%d %d\n255\n" % (self.width, self.height)
        subprocess.run(["convert", "ppm:-", path], input=header + self.data, check=True, timeout=15)
