INSERT INTO OpBal (OpBalId, NewId, OldId, SttsId, ActId, OpAmt) VALUES (1, 1, 1, '1', 1, 5000);
-- A cash sale the day before: the cash in hand at the day's start is 5,200.00.
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt) VALUES (1, '165', 1, 1, '1', 'S', 1, '2024-06-09', 1, 2, '1', 200);
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (1, 1, 2, 90, '2', 200);
-- The day: sales of 1,000.00 (to a party), 2,000.00 (cash) and 500.00 (sales in the header).
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt) VALUES (2, '165', 1, 1, '1', 'S', 2, '2024-06-10', 31, 4, '1', 1000);
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (2, 2, 2, 90, '2', 1000);
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt) VALUES (3, '165', 1, 1, '1', 'S', 3, '2024-06-10', 1, 2, '1', 2000);
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (3, 3, 2, 90, '2', 2000);
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt) VALUES (4, '69', 1, 1, '2', 'JV', 4, '2024-06-10', 2, 90, '2', 500);
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (4, 4, 31, 4, '1', 500);
-- A cash payment of 700.00 to a supplier.
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt) VALUES (5, '68', 1, 1, '1', 'CP', 1, '2024-06-10', 1, 2, '2', 700);
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (5, 5, 33, 5, '1', 700);
