#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Glyvanta developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the Japanese character sets as a C++ source file, at build time, from what Debian ships:
the kanji from Unicode's Unihan database (package unicode-data), the kana, symbols and vendor
characters from glibc's own converters (EUC-JP, EUC-JISX0213 and CP932 through iconv).

usage: make_charsets.py UNIHAN_OTHER_MAPPINGS OUTPUT.cpp
UNIHAN_OTHER_MAPPINGS is Unihan_OtherMappings.txt, plain or compressed (.bz2, .gz) or a Unihan zip.
"""
import bz2
import ctypes
import ctypes.util
import gzip
import io
import sys
import zipfile


def read_unihan(path):
    if path.endswith(".zip"):
        with zipfile.ZipFile(path) as archive:
            return archive.read("Unihan_OtherMappings.txt").decode("utf-8")
    opener = bz2.open if path.endswith(".bz2") else gzip.open if path.endswith(".gz") else open
    with opener(path, "rb") as source:
        return source.read().decode("utf-8")


def unihan_fields(text):
    for line in io.StringIO(text):
        if not line.startswith("U+"):
            continue
        code, field, value = line.rstrip("\n").split("\t", 2)
        yield int(code[2:], 16), field, value


class Converter:
    """glibc's iconv, from an encoding to UTF-32LE; one character at a time."""

    def __init__(self, encoding):
        self.libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
        self.libc.iconv_open.restype = ctypes.c_void_p
        self.libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        self.libc.iconv.restype = ctypes.c_size_t
        self.libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p),
                                    ctypes.POINTER(ctypes.c_size_t), ctypes.POINTER(ctypes.c_char_p),
                                    ctypes.POINTER(ctypes.c_size_t)]
        self.cd = self.libc.iconv_open(b"UTF-32LE", encoding.encode())
        if self.cd in (None, ctypes.c_void_p(-1).value):
            raise SystemExit("iconv cannot convert from %s" % encoding)

    def decode(self, data):
        """The code points of one character's bytes, or None where the converter has none."""
        self.libc.iconv(self.cd, None, None, None, None)
        out = ctypes.create_string_buffer(64)
        inp = ctypes.c_char_p(data)
        in_left = ctypes.c_size_t(len(data))
        outp = ctypes.c_char_p(ctypes.addressof(out))
        out_left = ctypes.c_size_t(64)
        failed = ctypes.c_size_t(-1).value
        if self.libc.iconv(self.cd, ctypes.byref(inp), ctypes.byref(in_left), ctypes.byref(outp),
                           ctypes.byref(out_left)) == failed or in_left.value:
            return None
        # A converter may hold back a character that a combining mark could follow.
        if self.libc.iconv(self.cd, None, None, ctypes.byref(outp), ctypes.byref(out_left)) == failed:
            return None
        raw = out.raw[:64 - out_left.value]
        return [int.from_bytes(raw[i:i + 4], "little") for i in range(0, len(raw), 4)]


def euc_grid(converter, prefix=b""):
    """{(row, cell): code points} of a 94 x 94 plane in EUC form."""
    grid = {}
    for row in range(1, 95):
        for cell in range(1, 95):
            codes = converter.decode(prefix + bytes([0xA0 + row, 0xA0 + cell]))
            if codes:
                grid[(row, cell)] = codes
    return grid


def shift_jis_row(lead, trail):
    row = ((lead - 0x81) if lead <= 0x9F else (lead - 0xC1)) * 2 + 1
    return row + 1 if trail >= 0x9F else row


def is_kana(code):
    return 0x3041 <= code <= 0x30FF or 0x31F0 <= code <= 0x31FF


def is_kanji(code):
    return (0x3400 <= code <= 0x9FFF or 0xF900 <= code <= 0xFAFF or 0x20000 <= code <= 0x3FFFF
            or code == 0x3005 or code == 0x3006 or code == 0x3007)


def main():
    unihan_path, output = sys.argv[1], sys.argv[2]
    joyo, jinmeiyo, level = set(), set(), {1: set(), 2: set(), 3: set(), 4: set()}
    permitted = []  # (official form, permitted form)
    for code, field, value in unihan_fields(read_unihan(unihan_path)):
        if field == "kJoyoKanji" and value.startswith("U+"):
            # A value "U+…" marks a popular form of a kanji whose official form is listed itself.
            permitted.append((int(value[2:], 16), code))
        elif field == "kJoyoKanji":
            joyo.add(code)
        elif field == "kJinmeiyoKanji":
            jinmeiyo.add(code)
        elif field == "kJis0":
            row = int(value[:2])
            if 16 <= row <= 47:
                level[1].add(code)
            elif 48 <= row <= 84:
                level[2].add(code)
        elif field == "kJIS0213":
            plane = int(value.split(",")[0])
            level[3 if plane == 1 else 4].add(code)

    jis0208 = euc_grid(Converter("EUC-JP"))
    jis0213 = euc_grid(Converter("EUC-JISX0213"))
    # Only single characters: a position that converts to a base and a combining mark (か゚) is
    # a sequence that a character set cannot hold.
    non_kanji_0208 = {codes[0] for (row, _), codes in jis0208.items() if row <= 8 and len(codes) == 1}
    non_kanji_0213 = {codes[0] for (row, _), codes in jis0213.items()
                      if len(codes) == 1 and not is_kanji(codes[0]) and not 16 <= row <= 84}
    kana = {code for code in non_kanji_0208 | non_kanji_0213 if is_kana(code)}
    symbols = non_kanji_0208 - kana

    cp932 = Converter("CP932")
    # The cells that code page 932 maps to another character than EUC-JP (〜 and ～).
    alternates = set()
    for (row, cell), codes in jis0208.items():
        lead = (row - 1) // 2 + (0x81 if row <= 62 else 0xC1)
        trail = cell + (0x9E if row % 2 == 0 else (0x3F if cell <= 63 else 0x40))
        other = cp932.decode(bytes([lead, trail]))
        if len(codes) == 1 and other and len(other) == 1 and other[0] != codes[0]:
            alternates.add((codes[0], other[0]))
    standard, vendor = set(), set()
    for lead in list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD)):
        for trail in list(range(0x40, 0x7F)) + list(range(0x80, 0xFD)):
            codes = cp932.decode(bytes([lead, trail]))
            if not codes or len(codes) != 1 or 0xE000 <= codes[0] <= 0xF8FF:
                continue
            row = shift_jis_row(lead, trail)
            (standard if row <= 8 or 16 <= row <= 84 else vendor).add(codes[0])
    # Characters that the vendor rows repeat from JIS X 0208, under either mapping, are not theirs.
    vendor -= standard | {codes[0] for codes in jis0208.values()}

    sets = [("jisx0208-1", level[1]), ("jisx0208-2", level[2]), ("jisx0213-3", level[3]),
            ("jisx0213-4", level[4]), ("joyo", joyo), ("jinmeiyo", jinmeiyo), ("kana", kana),
            ("symbols", symbols), ("vendor", vendor)]
    with open(output, "w", encoding="ascii") as out:
        out.write("// Made by fonts/make_charsets.py from Unihan and glibc's converters; not edited.\n")
        out.write('#include "fonts/charsets.h"\n\nnamespace {\n\n')
        for number, (_, codes) in enumerate(sets):
            out.write("const char32_t kSet%d[] = {\n" % number)
            ordered = sorted(codes)
            for start in range(0, len(ordered), 10):
                out.write("    " + ", ".join("0x%X" % c for c in ordered[start:start + 10]) + ",\n")
            out.write("};\n\n")
        for name, pairs in (("kJisAlternates", alternates), ("kJoyoPermitted", permitted)):
            out.write("const CharacterAlternate %s[] = {\n" % name)
            for official, other in sorted(pairs):
                out.write("    {0x%X, 0x%X},\n" % (official, other))
            out.write("};\n\n")
        out.write("const CharacterSet kSets[] = {\n")
        for number, (name, codes) in enumerate(sets):
            out.write('    {"%s", kSet%d, %d},\n' % (name, number, len(codes)))
        out.write("};\n\n} // namespace\n\n")
        out.write("CharacterSets JapaneseCharacterSets()\n{\n"
                  "    return {kSets, static_cast<int>(sizeof kSets / sizeof kSets[0])};\n}\n")
        for function, name in (("JisCp932Alternates", "kJisAlternates"), ("JoyoPermittedForms", "kJoyoPermitted")):
            out.write("\nCharacterAlternates %s()\n{\n"
                      "    return {%s, static_cast<int>(sizeof %s / sizeof %s[0])};\n}\n"
                      % (function, name, name, name))


if __name__ == "__main__":
    main()
