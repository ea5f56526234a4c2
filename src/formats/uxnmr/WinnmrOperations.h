// Formats 5 "WINNMR" and 8 "WINNMR ASCII": beside a base path, BASE.aqs and BASE.fqs, as binary
// records (5) or JCAMP-DX text (8), with BASE.fid or the BASE.1r/BASE.1i pair of 32-bit IEEE
// floats, copied unchanged (no scaling). The name a run gives is the base path: the directory
// and the name without its extension. Both parameter files are always written, and a decay's
// processing file is read when it exists.
#pragma once

#include "formats/uxnmr/UxnmrFamily.h"

namespace qolmar {

class WinnmrOperations final : public UxnmrFamilyOperations {
  public:
    // format is FileFormat::Winnmr or FileFormat::WinnmrAscii.
    explicit WinnmrOperations(FileFormat format);

  protected:
    FileNames Names(std::string_view name) const override;
    ParamFiles InputParamFiles(std::string_view name, bool processed) const override;
    ReaderRoles InputRoles(bool) const override {
        return {ParamRole::WinnmrFile, ParamRole::WinnmrFile};
    }
};

}  // namespace qolmar
