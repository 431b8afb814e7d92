#include "platform/db/PgFunctions.h"

namespace db::pg {

// Placeholder until the function schema is written: the extension and the schema only.
std::string_view ServerFunctionScript() {
    return "CREATE EXTENSION IF NOT EXISTS citext; CREATE SCHEMA IF NOT EXISTS kvfn;";
}

}  // namespace db::pg
