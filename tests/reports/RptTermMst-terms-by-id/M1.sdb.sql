INSERT INTO TermMst (TermId, TermName) VALUES (2, 'Freight extra at actuals');
INSERT INTO TermMst (TermId, TermName) VALUES (1, 'Payment within 30 days of the bill, interest at 18% a year after it');
