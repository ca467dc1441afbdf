#pragma once

// Lists the tax database's upgrade scripts, as App.ism assigns them, in the
// App option file, each one to run.
void ListTaxScripts();
