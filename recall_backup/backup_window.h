#pragma once
// The older backup window `backup`: the backup window's controls with every panel on one
// large screen; its procedures are those of the backup window.
#include "recall_backup/datensich.h"

namespace planner {

class BackupForm : public DatensichForm {
public:
    BackupForm();

protected:
    void design() override;
    void Form_Load() override;
    bool older() const override { return true; }
};

BackupForm& backup_instance();
inline BackupForm& backup = backup_instance();

} // namespace planner
