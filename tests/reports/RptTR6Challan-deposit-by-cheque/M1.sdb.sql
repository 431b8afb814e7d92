-- The bank the deposit is paid from.
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActUsrCode1) VALUES
    (40, 'State Bank of India', 3, 1, 0, 'SBI');
