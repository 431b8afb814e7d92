-- The accounts of the voucher cases: a bank, cash, parties and ledgers, a
-- 60-character name (605) and a 69-character one (607).
INSERT INTO ActGrpMst (ActGrpId, ActGrpName, ActGrpType, ActGrpCode, NewID) VALUES
    (500, 'Cash in Hand', 'CASH', 'CASH', 1), (501, 'Bank Accounts', 'BANK', 'BANK', 1);
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId) VALUES
    (600, 'State Bank of India, Camp Branch', 501, 1, 1),
    (601, 'Cash in Hand', 500, 1, 1),
    (602, 'Ravi Traders', 4, 1, 1),
    (603, 'Office Rent', 4, 1, 1),
    (604, 'Mehta Engineering Works', 4, 1, 1),
    (605, 'Bharat Heavy Castings and Forgings Private Limited Unit No 2', 4, 1, 1),
    (606, 'HDFC Bank Ltd', 501, 1, 1),
    (607, 'Wages and Salaries Payable to the Contract Labour of the Pune Plant 2', 4, 1, 1);
