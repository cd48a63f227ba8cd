# Writes records.xls: a BIFF8 workbook holding the cell records the two
# spreadsheet programs' files here do not use (LABEL, RSTRING, an SST string
# split across a CONTINUE record with its width changing, FORMULA results of
# every kind, BOOLERR errors, a cell record of an older BIFF version) in a
# plain compound file; with --biff5 the Excel 95 form of a few of them
# (texts as CP949 bytes under CODEPAGE 949, no shared strings). Run once;
# the tests read the committed files.
#   python3 make_records.py records.xls
#   python3 make_records.py --biff5 records95.xls
import struct
import sys


def rec(kind, data=b""):
    return struct.pack("<HH", kind, len(data)) + data


def ustr(text, wide=True):
    # XLUnicodeString: count, flags, characters
    if wide:
        return struct.pack("<HB", len(text), 1) + text.encode("utf-16-le")
    return struct.pack("<HB", len(text), 0) + text.encode("latin-1")


def cell(row, col, xf=0):
    return struct.pack("<HHH", row, col, xf)


BOF_GLOBALS = rec(0x0809, struct.pack("<HHHHII", 0x0600, 0x0005, 0x0DBB, 0x07CC, 0, 0x0006))
BOF_SHEET = rec(0x0809, struct.pack("<HHHHII", 0x0600, 0x0010, 0x0DBB, 0x07CC, 0, 0x0006))
EOF = rec(0x000A)

# Formats and styles: XF 0..15 general, XF 16 "000-0000-0000", XF 17 a date.
fmt = rec(0x041E, struct.pack("<H", 164) + ustr("000-0000-0000", False))
xfs = b"".join(rec(0x00E0, struct.pack("<HHHHHHIHH", 0, 0, 0xFFF5 if i < 15 else 1, 0, 0, 0, 0, 0, 0)) for i in range(16))
xfs += rec(0x00E0, struct.pack("<HHHHHHIHH", 0, 164, 1, 0, 0, 0, 0, 0, 0))
xfs += rec(0x00E0, struct.pack("<HHHHHHIHH", 0, 14, 1, 0, 0, 0, 0, 0, 0))

# Shared strings: "이름", then a long text whose characters run into a
# CONTINUE record, compressed (Latin) before the break and wide after it.
long_head = "A" * 20
long_tail = "똠뷁갂" * 10
sst_body = struct.pack("<II", 2, 2) + ustr("이름")
split = struct.pack("<HB", len(long_head) + len(long_tail), 0) + long_head.encode("latin-1")
sst = rec(0x00FC, sst_body + split) + rec(0x003C, b"\x01" + long_tail.encode("utf-16-le"))

padding = rec(0x00EF, b"\0" * 4000) + rec(0x00EF, b"\0" * 4000)   # unknown records are skipped


def boundsheet(offset):
    return rec(0x0085, struct.pack("<IBB", offset, 0, 0) + struct.pack("<BB", 5, 0) + b"first")


def rk_int(v):
    return (v << 2) | 2


sheet = BOF_SHEET
sheet += rec(0x00FD, cell(0, 0) + struct.pack("<I", 0))                          # A1 "이름"
sheet += rec(0x00FD, cell(0, 1) + struct.pack("<I", 1))                          # B1 split text
sheet += rec(0x0204, cell(1, 0) + ustr("홍길동 2호점"))                           # A2 LABEL
rstring = cell(1, 1) + ustr("㈜한빛 ABC 123") + struct.pack("<H", 2) + struct.pack("<HHHH", 0, 1, 3, 2)
sheet += rec(0x00D6, rstring)                                                    # B2 RSTRING
sheet += rec(0x0203, cell(1, 2, 16) + struct.pack("<d", 1012345678.0))          # C2 phone number
sheet += rec(0x00BD, struct.pack("<HH", 1, 3) + struct.pack("<HI", 0, rk_int(42))
             + struct.pack("<HI", 17, rk_int(45112)) + struct.pack("<HI", 0, (325 << 2) | 3)
             + struct.pack("<H", 5))                                             # D2..F2 MULRK
sheet += rec(0x027E, cell(1, 7, 16) + struct.pack("<I", rk_int(12345)))          # H2 RK, formatted
sheet += rec(0x0205, cell(2, 0) + struct.pack("<BB", 1, 0))                      # A3 TRUE
sheet += rec(0x0205, cell(2, 1) + struct.pack("<BB", 0x07, 1))                   # B3 #DIV/0!
formula_tail = struct.pack("<HI", 0, 0) + struct.pack("<H", 3) + b"\x1E\x01\x00"  # some tokens


def formula(row, col, result, xf=0):
    return rec(0x0006, cell(row, col, xf) + result + formula_tail)


sheet += formula(2, 2, struct.pack("<d", 6.5))                                   # C3 6.5
sheet += formula(2, 3, struct.pack("<BBBBHH", 0, 0, 0, 0, 0, 0xFFFF))            # D3 text result
sheet += rec(0x0207, ustr("결과 text"))
sheet += formula(2, 4, struct.pack("<BBBBHH", 1, 0, 1, 0, 0, 0xFFFF))            # E3 TRUE
sheet += formula(2, 5, struct.pack("<BBBBHH", 2, 0, 0x2A, 0, 0, 0xFFFF))         # F3 #N/A
sheet += formula(2, 6, struct.pack("<BBBBHH", 3, 0, 0, 0, 0, 0xFFFF))            # G3 empty text
sheet += formula(3, 0, struct.pack("<BBBBHH", 9, 0, 0, 0, 0, 0xFFFF))            # A4 unknown kind
sheet += rec(0x0003, cell(3, 2) + struct.pack("<d", 1.0))                        # C4 BIFF2 NUMBER
sheet += rec(0x0204, cell(4, 0) + ustr("끝"))                                    # A5
sheet += EOF

# A second worksheet that must not be read.
second = BOF_SHEET + rec(0x0204, cell(0, 0) + ustr("not read")) + EOF


def globals_with(offsets):
    return (BOF_GLOBALS + fmt + xfs + boundsheet(offsets[0]) + boundsheet(offsets[1]) + sst + padding + EOF)


g = globals_with((0, 0))
stream = globals_with((len(g), len(g) + len(sheet))) + sheet + second


def compound(stream, name):
    # The compound file: header, one FAT sector, one directory sector, the
    # stream in regular sectors (it is over 4096 bytes, so no mini stream).
    SECTOR = 512
    n_stream = (len(stream) + SECTOR - 1) // SECTOR
    stream_padded = stream + b"\0" * (n_stream * SECTOR - len(stream))
    fat_sector, dir_sector, first_stream = 0, 1, 2
    fat = [0xFFFFFFFD, 0xFFFFFFFE]
    for i in range(n_stream):
        fat.append(first_stream + i + 1 if i + 1 < n_stream else 0xFFFFFFFE)
    fat += [0xFFFFFFFF] * (128 - len(fat))
    assert len(fat) == 128

    header = b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\0" * 16
    header += struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) + b"\0" * 6
    header += struct.pack("<IIIIIIIII", 0, 1, dir_sector, 0, 4096, 0xFFFFFFFE, 0, 0xFFFFFFFE, 0)
    header += struct.pack("<I", fat_sector) + struct.pack("<I", 0xFFFFFFFF) * 108
    assert len(header) == 512

    def entry(name, kind, child, start, size, left=0xFFFFFFFF, right=0xFFFFFFFF):
        n = name.encode("utf-16-le") + b"\0\0"
        return (n + b"\0" * (64 - len(n)) + struct.pack("<HBB", len(n), kind, 1)
                + struct.pack("<III", left, right, child) + b"\0" * 16 + b"\0" * 4 + b"\0" * 16
                + struct.pack("<II", start, size) + b"\0" * 4)

    directory = entry("Root Entry", 5, 1, 0xFFFFFFFE, 0) + entry(name, 2, 0xFFFFFFFF, first_stream, len(stream))
    directory += b"\0" * (SECTOR - len(directory))
    return header + struct.pack("<128I", *fat) + directory + stream_padded


def biff5_stream():
    # Excel 95: BOF version 0x0500, texts as code-page bytes with a count.
    def btext(text, short=False):
        b = text.encode("cp949")
        return (struct.pack("<B", len(b)) if short else struct.pack("<H", len(b))) + b

    bof_g = rec(0x0809, struct.pack("<HHHH", 0x0500, 0x0005, 0x0DBB, 0x07CC))
    bof_s = rec(0x0809, struct.pack("<HHHH", 0x0500, 0x0010, 0x0DBB, 0x07CC))
    fmt5 = rec(0x041E, struct.pack("<H", 164) + btext("000-0000-0000", True))
    xf5 = b"".join(rec(0x00E0, struct.pack("<HHHHHHHH", 0, 0, 0xFFF5 if i < 15 else 1, 0, 0, 0, 0, 0)) for i in range(16))
    xf5 += rec(0x00E0, struct.pack("<HHHHHHHH", 0, 164, 1, 0, 0, 0, 0, 0))
    sheet5 = bof_s
    sheet5 += rec(0x0204, cell(0, 0) + btext("똠방각하 ㈜한빛 2호점"))
    sheet5 += rec(0x0203, cell(0, 1, 16) + struct.pack("<d", 1012345678.0))
    sheet5 += rec(0x0006, cell(0, 2) + struct.pack("<BBBBHH", 0, 0, 0, 0, 0, 0xFFFF) + formula_tail)
    sheet5 += rec(0x0207, btext("뷁 결과"))
    sheet5 += rec(0x0204, cell(1, 0) + btext("갂 Ω ※"))
    sheet5 += EOF

    def glob(offset):
        return (bof_g + rec(0x0042, struct.pack("<H", 949)) + fmt5 + xf5
                + rec(0x0085, struct.pack("<IBB", offset, 0, 0) + btext("first", True)) + padding + EOF)

    g5 = glob(0)
    return glob(len(g5)) + sheet5


if sys.argv[1] == "--biff5":
    with open(sys.argv[2], "wb") as f:
        f.write(compound(biff5_stream(), "Book"))
else:
    with open(sys.argv[1], "wb") as f:
        f.write(compound(stream, "Workbook"))
