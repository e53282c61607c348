-- 40 days of earlier use of the simulated modem, for the screenshots: three
-- hours a day of 30 to 70 MB, an update of 400 MB twelve days ago, and the
-- day totals the store keeps beside the hours. Days and hours are local.
INSERT OR IGNORE INTO devices(identity, label, created)
VALUES('sim', 'Simulated modem', CAST(strftime('%s', date('now', 'localtime', '-41 days'), 'utc') AS INTEGER));
WITH RECURSIVE day(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM day WHERE n < 40),
     hour(h) AS (SELECT 9 UNION ALL SELECT 13 UNION ALL SELECT 20)
INSERT INTO hourly(device, connect_type, hour_start, up_bytes, down_bytes, seconds)
SELECT (SELECT id FROM devices WHERE identity = 'sim'), 0,
       CAST(strftime('%s', date('now', 'localtime', '-' || n || ' days'), 'utc') AS INTEGER) + h * 3600,
       (30 + (n * 53) % 41 + CASE WHEN n = 12 THEN 400 ELSE 0 END) * 1048576 / 36,
       (30 + (n * 53) % 41 + CASE WHEN n = 12 THEN 400 ELSE 0 END) * 1048576 / 3,
       1500 + (n * 7 + h) % 20 * 60
FROM day, hour;
INSERT INTO daily(device, connect_type, day_start, up_bytes, down_bytes, seconds)
SELECT device, connect_type, CAST(strftime('%s', date(hour_start, 'unixepoch', 'localtime'), 'utc') AS INTEGER),
       SUM(up_bytes), SUM(down_bytes), SUM(seconds)
FROM hourly GROUP BY 1, 2, 3;
UPDATE devices SET created = CAST(strftime('%s', date('now', 'localtime', '-41 days'), 'utc') AS INTEGER)
WHERE identity = 'sim';
