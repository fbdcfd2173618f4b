// The save text of another player: the record's "|" form and the towers' texts, bounded by the range rules
// of the shipped tables, and written again.

#include "data/config_record_rules.h"
#include "data/data_center.h"
#include "data/global_data.h"
#include "data/tower_save_info.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool loaded = [] {
        fuzz::FreshGame();
        return DataCenter::GetInstance()->Create();
    }();
    (void)loaded;
    const std::string text = fuzz::Text(data, size);
    const ConfigRecordRules rules(5);
    sGlobalData record;
    if (record.ParseString(text)) {
        record.ApplyRules(rules);
        sGlobalData again;
        again.ParseString(record.GetSaveString());
    }
    sGlobalData own;
    own.ParseString(text);
    own.ApplyStoredRules(&rules);
    own.GetChangedFieldNames(sGlobalData());
    for (int version : {0, 1}) {
        sTowerSaveInfo tower;
        if (tower.ParseString(version, text)) {
            tower.BoundNumbers();
            tower.ApplyRules(rules);
            tower.GetSaveString();
        }
    }
    return 0;
}
