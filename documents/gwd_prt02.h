#pragma once
// The tax invoice (TGWDPrt02 on the pre-printed two-copy sheet, TGWDPrt04
// from the plain A4 template GWDPRT#4.txt) and the transaction statement
// (TGWDPrt03 on the pre-printed sheet, TGWDPrt05 from GWDPRT#5.txt).

#include "documents/doc_print_job.h"

namespace gw {

class TGWDPrt02 : public DocPrintJob {
public:
    using DocPrintJob::DocPrintJob;
    void printRecord(DocSheet &sheet) override;

protected:
    Presets presets() const override;

private:
    struct Copy {
        int baseMove;
        double rowShift;
        double colShift;
    };
    void printCopy(DocSheet &sheet, const Copy &copy, bool summary);
    void printLine(DocSheet &sheet, int row, const DocLineSlot &slot, double rowShift, double colShift);
};

class TGWDPrt04 : public DocPrintJob {
public:
    using DocPrintJob::DocPrintJob;
    bool LoadTemplate() override;
    void printRecord(DocSheet &sheet) override;

protected:
    Presets presets() const override;
};

class TGWDPrt03 : public DocPrintJob {
public:
    using DocPrintJob::DocPrintJob;
    void printRecord(DocSheet &sheet) override;

protected:
    Presets presets() const override;

private:
    void printCopy(DocSheet &sheet, int baseMove, double rowShift, int page, int pages);
};

class TGWDPrt05 : public DocPrintJob {
public:
    using DocPrintJob::DocPrintJob;
    bool LoadTemplate() override;
    void printRecord(DocSheet &sheet) override;

protected:
    Presets presets() const override;
};

// Fills the number into width characters, blank-padded on the left.
QString PaddedDigits(qint64 value, int width);

} // namespace gw
