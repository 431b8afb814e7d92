-- The dialog's supplier-code rows of bill EX 7.
INSERT INTO TSupCode (SPDetId, SupCode) VALUES
    (120001, 'KP-DISC-300');
