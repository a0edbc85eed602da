#pragma once

#include "winclass/window.h"

class CProgressCtrl : public CWnd {
public:
    bool Create(const RECT& place, const CWnd& parent, UINT id)
    {
        return CreateChild(PROGRESS_CLASSW, {}, WS_VISIBLE, place, parent, id);
    }
    void SetRange(WORD lowest, WORD highest) const { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lowest, highest)); }
    void SetStep(int step) const { SendMessage(PBM_SETSTEP, step); }
    void SetPos(int position) const { SendMessage(PBM_SETPOS, position); }
    void StepIt() const { SendMessage(PBM_STEPIT); }
};
