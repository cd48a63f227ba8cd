#pragma once
// TFormGWMainAllScope2 "다중조건 범위": the multi-condition selection of the
// delivery edition's customer list (see TFormGWMainAllScope).

#include "customers/gwmain_all_scope.h"

namespace gw {

class TFormGWMainAllScope2 : public TFormGWMainAllScope {
    Q_OBJECT
public:
    explicit TFormGWMainAllScope2(QWidget *parent = nullptr) : TFormGWMainAllScope(true, parent) {}
};

} // namespace gw
