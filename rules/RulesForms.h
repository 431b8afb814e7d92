#pragma once
// Registers the windows of the business rules by name: the document search
// and the sub-group picker of new products.
void RegisterRulesForms();
