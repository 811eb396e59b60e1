// The document's command map: the commands the document handles and their update rules.
#pragma once
#include "CmdTarget.h"

class CBreskDoc;

class CDocCommands : public bresk::CCmdTarget {
public:
    explicit CDocCommands(CBreskDoc& doc);

private:
    CBreskDoc& m_Doc;
};
