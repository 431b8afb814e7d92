/*
 * Registers the envelope settings and label windows with the form library.
 */
#include "printing/labels/LabelsForms.h"

#include "platform/ui/Form.h"
#include "printing/labels/frmEvlopSet.h"
#include "printing/labels/frmLabel.h"

void RegisterLabelsForms() {
    ui::Register<frmEvlopSet>();
    ui::Register<frmLabel>();
}
