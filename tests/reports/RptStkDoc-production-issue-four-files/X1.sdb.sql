INSERT INTO PrnFrmt (PrnFrmtId, NewID, OldId, DocId, FrmtName, RptHdng) VALUES (1, 1, 1, 179, 'RptStkDoc.rpt', 'Issue To Production');
