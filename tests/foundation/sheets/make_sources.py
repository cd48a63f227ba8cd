# The source of the customer fixtures: written once with openpyxl, then saved
# by the two spreadsheet programs (which compute the formulas' results):
#   python3 make_sources.py   (writes src.xlsx)
#   soffice --headless --convert-to xls src.xlsx   -> libreoffice.xls
#   soffice --headless --convert-to xlsx src.xlsx  -> libreoffice.xlsx
#   ssconvert -T Gnumeric_Excel:excel_biff8 src.xlsx gnumeric.xls
#   ssconvert -T Gnumeric_Excel:xlsx2 src.xlsx gnumeric.xlsx
#   ssconvert -T Gnumeric_Excel:excel_biff7 src.xlsx gnumeric95.xls
#     (Excel 95; Gnumeric writes it in code page 1252 here, its Korean as "?")
# The tests read the committed files and need none of these programs.
import datetime, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "고객"
ws.append(["성명","핸드폰","전화번호","우편주소","상세주소","상호","팩스","이메일","비고","구분일자","주민번호","소수","큰수","수식수","수식글","참거짓","긴글"])
ws.append(["홍길동","010-1234-5678","02-555-0001","서울시 중구 명동2가 33-1","101동 1001호","㈜한빛상사 2호점","031-222-3333","hong@example.com","Ω 단골 ※ 확인",datetime.date(2023,7,5),"800101-1234567",3.25,2147483648,"=L2*2",'="A"&F2',True,"가나다라마바사아자차카타파하" * 300])
ws.append(["똠방각하",1012345678,1098765432,"부산시 해운대구\n우동 1411",None,"뷁스토어 B2",None,"ttom@example.com","Kim 3층",  "2023-7-15",8001011234567,0.5,-42,"=M3+2",'=A3&"님"',False,"똠뷁갂 abc 123 " * 700])
ws.append(["갂나라 Lee123",None,"0312223333","경기도 가평군 청평면 대성리 123-45 행복한아파트 101동","1001호","ABC상회",None,None,None,datetime.date(1999,12,31),None,1234.5,0,"=1/4",'=LEFT(A4,3)','=L4>1000',None])
ws["B3"].number_format = "000-0000-0000"
ws["C3"].number_format = "000-0000-0000"
ws["J2"].number_format = "yyyy-mm-dd"
ws["J4"].number_format = "yyyy-mm-dd"
ws["M2"].number_format = "0"
ws["K3"].number_format = "0"
wb.create_sheet("두번째")["A1"] = "not read"
wb.save("src.xlsx")
