// Report template files: reading, the items the kind does not know dropped as the report does, and a
// template that reads back whole when written.
#include "FuzzSupport.h"
#include "ReportTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024) return -1;
    static const std::string path = fuzz::ScratchPath("table.tem");
    static const std::string saved = fuzz::ScratchPath("saved.tem");
    fuzz::WriteFile(path, data, size);
    CReportTemplateFile file;
    std::string error;
    if (!ReadReportTemplate(path, file, error)) return 0;
    std::vector<std::string> items = file.m_Template.m_Items;
    const std::vector<std::string> dropped = DropUnknownItems(file.m_Template.m_Type, items);
    if (!dropped.empty()) DroppedItemsMessage(path, dropped);

    // What the editor would write of it (the known items) must read back as it was written.
    CReportTemplate tpl = file.m_Template;
    tpl.m_Items = items;
    if (!WriteReportTemplate(saved, tpl, error)) return 0;
    CReportTemplateFile back;
    FUZZ_CHECK(ReadReportTemplate(saved, back, error), "a written template does not read: " + error, nullptr);
    FUZZ_CHECK(back.m_HasName && back.m_HasType && back.m_HasHeader, "a written template lost a line", nullptr);
    FUZZ_CHECK(back.m_Template.m_Name == tpl.m_Name && back.m_Template.m_Type == tpl.m_Type &&
                   back.m_Template.m_Items == tpl.m_Items,
               "a written template reads back otherwise", nullptr);
    return 0;
}
