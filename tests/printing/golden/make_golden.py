#!/usr/bin/python3
# Writes the golden outputs of the small customer list printed by
# report_targets_test.cpp: the text file (CP949, CR LF) and the preview
# file REPORT.BAK (256-byte records: length byte, text, zero filler).
lines = [
    "   고객목록",
    "일자: 2026.12.17  쪽:   1",
    "번호 성명       주소",
    "  1  김철수     서울시 강남구",
    "  2  이영희     부산 ",
    "  3  Park       대구 중구",
    "-" * 25,
    "합계: 3    명",
]
text_lines = lines + ["ABCDEF"]
preview_lines = lines + ["      ABCD   EF"]

with open("list_report.txt", "wb") as f:
    for line in text_lines:
        f.write(line.encode("cp949") + b"\r\n")

def record(text):
    data = text.encode("cp949")
    return bytes([len(data)]) + data + bytes(255 - len(data))

with open("list_report.bak", "wb") as f:
    for line in [".TopPage"] + preview_lines + [".EndPage"]:
        f.write(record(line))
