#pragma once

class QCoreApplication;

// The English translation of the control texts: it turns each counted key into its singular or
// plural form. Installed once on the application (and on every test program), before any text
// is shown.
namespace AppTranslation {

// False when the embedded translation could not be loaded; the texts then show their keys.
bool install(QCoreApplication &application);

} // namespace AppTranslation
